// The defusable mine: the rhythm of a three-beat defuse, the keys it takes, the ring's reach, blasts
// and the lock of a sequence, the safe mine carried and put down, the respawn and the checkpoint
// record, and the panel's layout.
#include <filesystem>
#include <functional>

#include "contracts/blast_target.h"
#include "engine/canvas/canvas.h"
#include "engine/core/log.h"
#include "engine/input/input_event_key.h"
#include "items/mine_detector_item.h"
#include "items/original_defusable_mine.h"
#include "items/original_mine_panel.h"
#include "game/input/touch_fixture.h"
#include "items_fixture.h"
#include "models/original_cinematic_actor.h"
#include "player/tovik_clip_player.h"

namespace items_test {
namespace {

using woolbane::OriginalDefusableMine;
using woolbane::OriginalMinePanel;
using State = OriginalDefusableMine::State;
using nlohmann::json;

constexpr double STEP = 1.0 / 60.0;
constexpr double MINE_ACTION_CLIP = 0.5;
constexpr const char* MINE_FOLDER = "assets/items/mine";
constexpr const char* BOOM_FOLDER = "assets/items/mine/explosion";

// Something a blast reaches (a guard, a rock...) that only counts.
class FakeTarget : public Node3D, public woolbane::BlastTarget {
public:
    explicit FakeTarget(std::string name) : Node3D(std::move(name)) { add_to_group(woolbane::BlastTarget::GROUP); }
    void on_blast(const Vec3&) override { ++blasts; }
    int blasts = 0;
};

// Counts the key presses that reach the end of the input's stages.
class KeyProbe : public engine::Node {
public:
    KeyProbe() : engine::Node("KeyProbe") { set_reads_unhandled_input(true); }
    void on_unhandled_input(engine::InputEvent& event) override {
        if (auto* key = dynamic_cast<engine::InputEventKey*>(&event); key && key->pressed) keys.push_back(key->keycode);
    }
    std::vector<engine::Key> keys;
};

class DefusableMine : public ItemWorld {
protected:
    void SetUp() override {
        ItemWorld::SetUp();
        namespace fs = std::filesystem;
        const std::string root = content_.path();
        write_model(root, MINE_FOLDER, {{"red", clip(0.5)}, {"green", clip(0.5)}, {"link", clip(1.0)}});
        write_model(root, BOOM_FOLDER, {{"boom", clip(BOOM_LENGTH, {{0.0, 7}})}});
        for (int id : {125, 126, 131, 132, 214}) {
            const std::string path = "assets/audio/mine_" + std::to_string(id) + ".wav";
            fs::copy_file(testing_support::fixture("player") + "/assets/audio/cue_long.wav", root + "/" + path,
                          fs::copy_options::overwrite_existing);
            sounds[std::to_string(id)] = path;
        }
        sounds["7"] = BANG;
        ASSERT_TRUE(engine::ResourceFS::init(root));
        std::vector<std::pair<std::string, float>> clips = {
            {"pickup_start", 0.5f}, {"pickup_end", 0.6f}, {"item_stow", 0.5f}, {"item_take_out", 0.5f},
            {"held_item_idle", 2.0f}, {"held_item_fidget", 2.0f}, {"mine_idle", 1.0f},
            {"mine_action", float(MINE_ACTION_CLIP)}, {"throw_place", 0.3f}, {"throw_end", 0.3f},
            {"placement_refused", 0.3f}};
        auto* player = dynamic_cast<woolbane::TovikClipPlayer*>(wolf->find_child("AnimationPlayer"));
        ASSERT_NE(player, nullptr);
        player->bind(test_clips(0.3f, clips), nullptr);
        steps(1);
    }

    // A mine made as the level build makes it, laid on the floor by its first frame.
    OriginalDefusableMine* mine(Vec3 at, json pattern = {0, 1, 2}, json extra = json::object()) {
        json record = {{"res", 1}, {"directory", MINE_FOLDER}, {"pattern", std::move(pattern)}, {"phase_seconds", 0.0}};
        record.update(extra);
        auto made = std::make_unique<OriginalDefusableMine>("Mine" + std::to_string(count_));
        made->apply_settings({{"mine_definition", record},
                              {"mine_assets", {{"explosion", {{"directory", BOOM_FOLDER}}}}},
                              {"sounds", sounds},
                              {"item_id", "lvl_02:" + std::to_string(count_++)},
                              {"source_level", "lvl_02"}});
        auto* m = static_cast<OriginalDefusableMine*>(scene->add_child(std::move(made)));
        m->set_global_position(at);
        steps(1);
        EXPECT_TRUE(m->ready_world());
        return m;
    }
    FakeTarget* target(Vec3 at) {
        auto* t = scene->add_new_child<FakeTarget>("Target" + std::to_string(count_++));
        t->set_global_position(at);
        return t;
    }
    // Steps until `done`; the number of steps, or -1.
    int steps_until(const std::function<bool()>& done, int limit = 3000) {
        for (int i = 1; i <= limit; ++i) {
            steps(1);
            if (done()) return i;
        }
        return -1;
    }
    // Steps until the mine's own time into the current beat step reaches `seconds`.
    void wait_in_step(OriginalDefusableMine* m, double seconds) {
        const double start = m->clock();
        while (m->clock() - start + 1e-9 < seconds) steps(1);
    }
    // A defuse begun at once (the first 1.5 s of a fresh mine are quiet), shown to its end.
    void begin_and_watch(OriginalDefusableMine* m) {
        ASSERT_TRUE(m->dormant());
        ASSERT_TRUE(m->interact(*wolf));
        ASSERT_EQ(m->state(), State::PLAYBACK);
        const int shown = steps_until([&] { return m->state() != State::PLAYBACK; });
        ASSERT_EQ(m->state(), State::INPUT);
        EXPECT_NEAR(shown * STEP, 1.5 * double(m->pattern().size() - 1) + 3.5, STEP);
    }
    // A mine defused and taken into the wolf's paw.
    OriginalDefusableMine* carried(Vec3 at) {
        OriginalDefusableMine* m = mine(at, {1});
        begin_and_watch(m);
        wait_in_step(m, 1.0);
        m->press_direction(1);
        steps_until([&] { return m->state() == State::SAFE; });
        EXPECT_TRUE(m->interact(*wolf));
        EXPECT_GT(steps_until([&] { return inventory->has_item(m->item_id()); }, 200), 0);
        steps(60);
        EXPECT_TRUE(m->kept());
        // Taken out into the paw.
        EXPECT_TRUE(wolf->companions().item_actions()->equip(m, nullptr));
        steps(60);
        EXPECT_EQ(m->holder(), wolf);
        return m;
    }

    json sounds = json::object();
    int count_ = 0;
};

// Three beats: shown for 6.5 s, asked for over 4.5 s; each step is judged 1.5 s in.
TEST_F(DefusableMine, AThreeBeatRhythmIsShownThenAskedForOnTheBeat) {
    struct Press {
        double at;   // seconds into the step
        int direction;
    };
    struct Case {
        const char* name;
        std::vector<std::vector<Press>> steps;   // per input step
        bool safe;
        int explodes_after;                      // input steps judged before the blast
    };
    const std::vector<Case> cases = {
        {"every beat on time", {{{1.0, 0}}, {{1.0, 1}}, {{1.0, 2}}}, true, 0},
        {"a press 0.76 s in hits", {{{0.76, 0}}, {{1.24, 1}}, {{1.0, 2}}}, true, 0},
        {"a press 1.26 s in fails", {{{1.0, 0}}, {{1.26, 1}}}, false, 2},
        {"a second press fails the step", {{{1.0, 0}, {1.1, 0}}}, false, 1},
        {"a wrong direction fails", {{{1.0, 0}}, {{1.0, 2}}}, false, 2},
        {"no press explodes at 1.5 s", {{{1.0, 0}}, {}}, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wolf->set_global_position(Vec3(0, 0.01f, 0));
        steps(30);
        OriginalDefusableMine* m = mine(Vec3(0.8f, 0, 0));
        begin_and_watch(m);
        EXPECT_TRUE(wolf->cinematic_controls_locked());
        // The blast must not reach the wolf; the defuse does not care where it stands.
        wolf->set_global_position(Vec3(0, 0.01f, 10));
        const double input_start = m->clock();
        for (size_t s = 0; s < c.steps.size(); ++s) {
            const double step_start = m->clock();
            for (const Press& p : c.steps[s]) {
                wait_in_step(m, p.at - (m->clock() - step_start));
                m->press_direction(p.direction);
            }
            wait_in_step(m, 1.5 - (m->clock() - step_start));
            if (!c.safe && int(s) + 1 == c.explodes_after) break;
        }
        if (c.safe) {
            EXPECT_EQ(m->state(), State::SAFE);
            EXPECT_NEAR(m->clock() - input_start, 4.5, STEP);
        } else {
            EXPECT_EQ(m->state(), State::EXPLODING);
            EXPECT_NEAR(m->clock() - input_start, 1.5 * c.explodes_after, STEP);
        }
        EXPECT_FALSE(m->session());
        EXPECT_FALSE(wolf->cinematic_controls_locked());
        scene->remove_child(m);
        steps(1);
    }
}

// During the whole defuse the direction keys are the mine's, by letter or arrow; other keys pass,
// and presses while the rhythm is shown count for nothing.
TEST_F(DefusableMine, TheDirectionKeysBelongToTheDefuseWhileItRuns) {
    auto* probe = scene->add_new_child<KeyProbe>();
    OriginalDefusableMine* m = mine(Vec3(0.8f, 0, 0), {0, 1, 2, 3});
    tap(engine::Key::W);
    EXPECT_EQ(probe->keys.size(), 1u);   // no defuse yet: the key goes on
    probe->keys.clear();
    ASSERT_TRUE(m->interact(*wolf));
    tap(engine::Key::Left);   // during the showing
    tap(engine::Key::Q);
    steps_until([&] { return m->state() == State::INPUT; });
    wolf->set_global_position(Vec3(0, 0.01f, 10));
    for (const engine::Key key : {engine::Key::W, engine::Key::Right, engine::Key::A, engine::Key::Down}) {
        const double step_start = m->clock();
        wait_in_step(m, 1.0 - STEP);
        tap(key);   // pressed on the next frame, on the beat
        wait_in_step(m, 1.5 - (m->clock() - step_start));
    }
    EXPECT_EQ(m->state(), State::SAFE);
    ASSERT_EQ(probe->keys.size(), 1u);
    EXPECT_EQ(probe->keys[0], engine::Key::Q);
    probe->keys.clear();
    tap(engine::Key::Up);
    EXPECT_EQ(probe->keys.size(), 1u);   // the defuse is over
}

// On a touch screen the stick, which steps like the arrow keys while the defuse holds the wolf, gives
// the presses.
class DefusableMineByTouch : public touch_test::TouchControlsOver<DefusableMine> {
protected:
    void SetUp() override {
        DefusableMine::SetUp();
        add_controls();
    }
};

TEST_F(DefusableMineByTouch, TheSticksArrowsRepeatTheRhythm) {
    OriginalDefusableMine* m = mine(Vec3(0.8f, 0, 0), {1});
    ASSERT_TRUE(m->interact(*wolf));
    steps_until([&] { return m->state() == State::INPUT; });
    ASSERT_EQ(controls->context(), woolbane::MobileControls::MENU);
    wait_in_step(m, 1.0);
    touch(0, stick());
    drag(0, stick_at({1, 0}, 0.8f));
    lift(0);
    wait_in_step(m, 0.5);
    EXPECT_EQ(m->state(), State::SAFE);
}

// The ring grows 2 m over the active half; a target is reached once the radius covers its distance
// and half the radius covers its height.
TEST_F(DefusableMine, TheRingReachesAWolfOnceRadiusAndHeightAllowIt) {
    struct Case {
        const char* name;
        float distance, height;
        bool reached;
    };
    const std::vector<Case> cases = {
        {"1.9 m away, 0.94 m lower", 1.9f, 0.94f, true},   // 1.425 s into the active half
        {"1.9 m away, level", 1.9f, 0.0f, true},
        {"1.0 m away, 0.97 m lower", 1.0f, 0.97f, true},
        {"2.05 m away", 2.05f, 0.0f, false},
        {"1.0 m away, 1.05 m lower", 1.0f, 1.05f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wolf->set_global_position(Vec3(0, 0.01f, 0));
        steps(30);
        const Vec3 feet = wolf->global_position();
        OriginalDefusableMine* m = mine(feet + Vec3(c.distance, 0, 0));
        m->set_global_position(feet + Vec3(c.distance, c.height, 0));
        const int to_countdown = steps_until([&] { return m->state() == State::COUNTDOWN; }, 200);
        if (c.reached) {
            const double needed = std::max(double(c.distance), 2.0 * c.height) * 1.5 / 2.0;
            EXPECT_NEAR(m->clock(), 1.5 + needed, STEP);
            wolf->set_global_position(Vec3(0, 0.01f, 20));   // out of the blast
        } else {
            EXPECT_EQ(to_countdown, -1);
            EXPECT_EQ(m->state(), State::ARMED);
        }
        scene->remove_child(m);
        steps(1);
    }
}

// A dynamite's blast sets a mine off even in its quiet half, and the mine's own blast reaches what lies within 3 m but
// never another mine, whose ring skips it too.
TEST_F(DefusableMine, BlastsSetMinesOffButMinesNeverSetEachOtherOff) {
    wolf->set_global_position(Vec3(0, 0.01f, 20));
    OriginalDefusableMine* a = mine(Vec3(-10, 0, -10));
    OriginalDefusableMine* b = mine(Vec3(-8.5f, 0, -10));
    FakeTarget* near = target(a->global_position() + Vec3(0, 0, 2.9f));
    FakeTarget* far = target(a->global_position() + Vec3(0, 0, -3.1f));
    ASSERT_TRUE(a->dormant());
    // A stick of dynamite 2 m away.
    DynamiteItem* stick = place_dynamite("stick", Vec3(15, 0, 15));
    steps(1);
    stick->ignite(a->global_position() + Vec3(-2.0f, -0.02f, 0));
    stick->explode();
    EXPECT_EQ(a->state(), State::COUNTDOWN);
    const int to_boom = steps_until([&] { return a->state() == State::EXPLODING; }, 60);
    EXPECT_NEAR(to_boom * STEP, 682.0 / 4096.0, STEP);
    EXPECT_EQ(near->blasts, 1);
    EXPECT_EQ(far->blasts, 0);
    EXPECT_FALSE(a->original_visual()->visible());
    EXPECT_TRUE(a->explosion()->visible());
    // The other mine lies 1.5 m away through whole pulses, and the lying targets outside its ring.
    steps(int(6.0 / STEP));
    EXPECT_EQ(b->state(), State::ARMED);
    EXPECT_EQ(a->state(), State::EXPLODED);
}

// The mine detector finds a mine lying ahead, and not one the wolf holds or keeps in its bag.
TEST_F(DefusableMine, TheDetectorFindsALyingMineButNotAHeldOrStoredOne) {
    auto made = std::make_unique<woolbane::MineDetectorItem>("Detector");
    made->apply_settings({{"source_level", "lvl_02"}});
    auto* detector = static_cast<woolbane::MineDetectorItem*>(scene->add_child(std::move(made)));
    detector->set_global_position(Vec3(20, 0, -20));
    OriginalDefusableMine* m = mine(Vec3(-10, 0, -8.5f));
    steps(1);
    EXPECT_NEAR(detector->scan(Vec3(-10, 0, -10), Vec3(0, 0, 1)), 1.5f, 0.01f);
    m->set_holder(wolf);
    EXPECT_TRUE(std::isinf(detector->scan(Vec3(-10, 0, -10), Vec3(0, 0, 1))));
    // Stored in the bag it lies hidden where it was taken: nothing to find there either.
    m->store();
    EXPECT_TRUE(std::isinf(detector->scan(Vec3(-10, 0, -10), Vec3(0, 0, 1))));
}

// While a sequence or a staged action locks the wolf, nothing moves on; a blast still starts the
// countdown, which waits for the lock to end.
TEST_F(DefusableMine, UnderACinematicLockNothingMovesOnButABlastStillStartsACountdown) {
    OriginalDefusableMine* m = mine(Vec3(1.0f, 0, 0));
    wolf->set_cinematic_controls_locked(true);
    steps(int(6.0 / STEP));
    EXPECT_EQ(m->state(), State::ARMED);   // the ring never reached the wolf 1 m away
    EXPECT_FALSE(m->ring()->visible());
    m->on_blast(Vec3(0.0f));
    EXPECT_EQ(m->state(), State::COUNTDOWN);
    steps(60);
    EXPECT_EQ(m->state(), State::COUNTDOWN);
    wolf->set_global_position(Vec3(0, 0.01f, 20));
    wolf->set_cinematic_controls_locked(false);
    EXPECT_GT(steps_until([&] { return m->state() == State::EXPLODING; }, 20), 0);
}

// An exploded mine is back 20 s after its explosion, and armed 5 s later at a quiet half.
TEST_F(DefusableMine, AnExplodedMineReturnsAndArmsAgain) {
    wolf->set_global_position(Vec3(0, 0.01f, 20));
    OriginalDefusableMine* m = mine(Vec3(-10, 0, -10));
    const Vec3 home = m->global_position();
    m->explode();
    const int boom = steps_until([&] { return m->state() == State::EXPLODED; });
    EXPECT_NEAR(boom * STEP, BOOM_LENGTH, STEP);
    EXPECT_FALSE(m->available());
    const int back = steps_until([&] { return m->state() == State::REARMING; });
    EXPECT_NEAR(back * STEP, 20.0, STEP);
    EXPECT_TRUE(m->available());
    EXPECT_TRUE(m->original_visual()->visible());
    EXPECT_NEAR(glm::length(m->global_position() - home), 0.0f, 1e-4f);
    steps_until([&] { return m->state() == State::ARMED; });
    EXPECT_GE(m->elapsed(), 0.0);
    EXPECT_TRUE(m->dormant());
}

// The flute encounter lays its staged mines out through the mines' group and DeployableMine: a mine
// found that way arms where it was laid, and comes back there after it has blown up.
TEST_F(DefusableMine, AMineLaidOutByTheEncounterArmsThereAndReturnsThere) {
    wolf->set_global_position(Vec3(0, 0.01f, 20));
    OriginalDefusableMine* m = mine(Vec3(-10, 0, -10));
    const Vec3 laid(-6, 0, -12);
    woolbane::DeployableMine* deployable = nullptr;
    for (engine::Node* member : tree.group_members(woolbane::DeployableMine::GROUP))
        if (member == m) deployable = dynamic_cast<woolbane::DeployableMine*>(member);
    ASSERT_NE(deployable, nullptr);
    deployable->deploy_at(laid);
    EXPECT_EQ(m->state(), State::ARMED);
    EXPECT_NEAR(glm::length(m->global_position() - laid), 0.0f, 1e-4f);
    m->explode();
    steps_until([&] { return m->state() == State::REARMING; });
    EXPECT_NEAR(glm::length(m->global_position() - laid), 0.0f, 1e-4f);
}

// The safe mine taken, then put down elsewhere: armed 5 s later at the next quiet half, and back where
// the level put it after the wolf's death. Where setting items down is forbidden, the put-down is
// refused and the mine stays in the paw.
TEST_F(DefusableMine, AMinePutDownArmsLaterAndAfterADeathReturnsToItsPlace) {
    OriginalDefusableMine* m = carried(Vec3(0.8f, 0, 0));
    const Vec3 level_place = m->reset_position();
    EXPECT_EQ(m->state(), State::SAFE);

    inventory->allow_world_placement = false;
    const woolbane::ItemUseResult refused = m->use_item(*wolf);
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(m->holder(), wolf);
    inventory->allow_world_placement = true;

    wolf->set_global_position(Vec3(6, 0.01f, 6));
    steps(30);
    const woolbane::ItemUseResult put = m->use_item(*wolf);
    EXPECT_TRUE(put.success);
    EXPECT_FALSE(put.consumed);
    EXPECT_GT(steps_until([&] { return m->state() == State::REARMING; }, 120), 0);
    EXPECT_EQ(m->holder(), nullptr);
    EXPECT_FALSE(inventory->has_item(m->item_id()));
    EXPECT_NEAR(m->global_position().x, 6.0f, 0.1f);
    EXPECT_NEAR(m->global_position().z, 6.0f, 0.1f);
    wolf->set_global_position(Vec3(0, 0.01f, 20));
    const int armed = steps_until([&] { return m->state() == State::ARMED; });
    EXPECT_GE(armed * STEP, 5.0 - STEP);
    EXPECT_TRUE(m->dormant());

    wolf->respawned().emit();
    steps(1);
    EXPECT_EQ(m->state(), State::ARMED);
    EXPECT_NEAR(glm::length(m->global_position() - level_place), 0.0f, 1e-4f);
}

// A checkpoint load: the snapshot restores every item, respawns the wolf and restores the records;
// the respawn's reset comes after. The carried mine ends safe and stored, the other armed at its
// saved reset position. A record that arrives before the mine is ready waits for it; one that fails
// its checks is not applied at all, and the mine lies where the level put it.
TEST_F(DefusableMine, ACheckpointLoadKeepsTheCarriedMineAndArmsTheOthersAtTheirSavedPlaces) {
    OriginalDefusableMine* kept = carried(Vec3(0.8f, 0, 0));
    OriginalDefusableMine* other = mine(Vec3(-10, 0, -10));
    const json kept_record = kept->capture_world_state();
    EXPECT_EQ(kept_record["safe"], true);
    EXPECT_EQ(kept_record["phase"], int(State::SAFE));
    json other_record = other->capture_world_state();
    other_record["reset_position"] = {-12.0, 0.02, -9.0};
    other_record["phase"] = int(State::EXPLODED);
    other_record["elapsed"] = 3.0;
    other->explode();
    steps(10);

    for (OriginalDefusableMine* m : {kept, other}) m->restore();
    wolf->respawned().emit();
    kept->restore_world_state(kept_record);
    other->restore_world_state(other_record);
    EXPECT_EQ(other->state(), State::EXPLODED);
    EXPECT_DOUBLE_EQ(other->elapsed(), 3.0);
    steps(1);
    EXPECT_EQ(kept->state(), State::SAFE);
    EXPECT_FALSE(kept->visible());
    EXPECT_EQ(kept->holder(), nullptr);
    EXPECT_EQ(other->state(), State::ARMED);
    EXPECT_NEAR(glm::length(other->global_position() - Vec3(-12, 0.02f, -9)), 0.0f, 1e-4f);

    // Before its first frame: the record waits.
    auto fresh = std::make_unique<OriginalDefusableMine>("Fresh");
    fresh->apply_settings({{"mine_definition", {{"res", 9}, {"directory", MINE_FOLDER}, {"pattern", {0}}}}, {"sounds", sounds}});
    auto* waiting = static_cast<OriginalDefusableMine*>(scene->add_child(std::move(fresh)));
    waiting->set_global_position(Vec3(8, 0, -8));
    waiting->restore_world_state({{"phase", int(State::REARMING)}, {"elapsed", 2.0}, {"position", {8.0, 0.5, -7.0}}});
    steps(1);
    EXPECT_EQ(waiting->state(), State::REARMING);
    EXPECT_NEAR(waiting->global_position().y, 0.5f, 1e-4f);

    // Records that fail their checks count as missing.
    const std::vector<json> bad = {
        {{"phase", 9}, {"reset_position", {1.0, 0.0, 1.0}}},
        {{"position", "here"}, {"reset_position", {1.0, 0.0, 1.0}}},
        {{"elapsed", -1.0}, {"reset_position", {1.0, 0.0, 1.0}}, {"enabled", false}},
        json::array({1, 2}),
    };
    for (const json& record : bad) {
        SCOPED_TRACE(record.dump());
        other->restore_world_state({{"reset_position", {-12.0, 0.02, -9.0}}});   // a good one first
        engine::LogCapture log;
        other->restore_world_state(record);
        EXPECT_EQ(log.count(engine::LogLevel::Warning), 1);
        EXPECT_EQ(other->state(), State::ARMED);
        EXPECT_TRUE(other->enabled());
        EXPECT_NEAR(glm::length(other->global_position() - Vec3(-10, 0.02f, -10)), 0.0f, 1e-3f);
    }
}

// A mine made without a usable record (the level build never hands one) warns, shows no model and
// cannot be defused.
TEST_F(DefusableMine, AMineWithoutAUsableRecordCannotBeDefused) {
    for (const json& pattern : {json::array(), json{0, 5}}) {
        SCOPED_TRACE(pattern.dump());
        engine::LogCapture log;
        OriginalDefusableMine* m = mine(Vec3(0.8f, 0, 0), pattern);
        int warnings = 0;
        for (const auto& line : log.lines()) warnings += line.text.find("mines.json") != std::string::npos;
        EXPECT_EQ(warnings, 1);
        EXPECT_EQ(m->original_visual(), nullptr);
        EXPECT_TRUE(m->dormant());
        EXPECT_FALSE(m->interact(*wolf));
        scene->remove_child(m);
        steps(1);
    }
}

// On a 1920 x 1080 screen: scale 2, the centre at (960, 345.6) and the seven-point arrows; shown
// exactly while a defuse runs.
TEST_F(DefusableMine, ThePanelScalesToTheScreenAndShowsWhileTheDefuseRuns) {
    const OriginalMinePanel::Layout layout = OriginalMinePanel::layout_for(Vec2(1920, 1080));
    EXPECT_FLOAT_EQ(layout.scale, 2.0f);
    EXPECT_NEAR(layout.centre.x, 960.0f, 1e-4f);
    EXPECT_NEAR(layout.centre.y, 345.6f, 1e-4f);
    const std::vector<Vec2> up = OriginalMinePanel::arrow(0, layout);
    const std::vector<Vec2> expected = {{960, 251.6f}, {990, 285.6f}, {972, 285.6f}, {972, 323.6f},
                                        {948, 323.6f}, {948, 285.6f}, {930, 285.6f}};
    ASSERT_EQ(up.size(), expected.size());
    for (size_t i = 0; i < up.size(); ++i) EXPECT_NEAR(glm::length(up[i] - expected[i]), 0.0f, 1e-3f) << i;
    const std::vector<Vec2> right = OriginalMinePanel::arrow(1, layout);
    EXPECT_NEAR(glm::length(right[0] - Vec2(960 + 130 + 38, 345.6f + 20)), 0.0f, 1e-3f);

    OriginalDefusableMine* m = mine(Vec3(0.8f, 0, 0));
    OriginalMinePanel* panel = m->panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->layer(), 35);
    EXPECT_FALSE(panel->showing());
    ASSERT_TRUE(m->interact(*wolf));
    EXPECT_TRUE(panel->showing());
    steps_until([&] { return m->shown_direction() >= 0; });
    engine::Canvas canvas;
    canvas.reset(Vec2(1920, 1080));
    panel->draw_panel(canvas);
    EXPECT_EQ(canvas.commands_of(engine::CanvasCommand::Kind::Polygon).size(), 4u);
    EXPECT_EQ(canvas.commands_of(engine::CanvasCommand::Kind::Polyline).size(), 1u);
}

// The item's replacing play stops what it was playing; the ordinary play never interrupts.
TEST_F(DefusableMine, TheReplacingPlayStopsTheItemsCurrentSound) {
    OriginalDefusableMine* m = mine(Vec3(-10, 0, -10));
    m->play_item_sound(HISS);
    m->play_item_sound(BANG);
    EXPECT_EQ(m->sound()->stream()->path(), HISS);
    m->play_item_sound_replacing(BANG);
    EXPECT_TRUE(m->sound()->is_playing());
    EXPECT_EQ(m->sound()->stream()->path(), BANG);
    m->play_item_sound_replacing("assets/audio/missing.wav");
    EXPECT_EQ(m->sound()->stream()->path(), BANG);
}

}  // namespace
}  // namespace items_test
