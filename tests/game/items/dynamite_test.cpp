// The dynamite and the breakable rocks: the blast's reach, the fuse's timing, the wolf's throw with its
// refusals, and a heap that crumbles for good.
#include <fstream>
#include <set>

#include "contracts/blast_target.h"
#include "contracts/loud_noise_receiver.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "effects/original_sprite_emitter.h"
#include "items_fixture.h"
#include "models/original_cinematic_actor.h"

namespace items_test {
namespace {

// Something the blast reaches (a guard, a platform, a mine...) that only counts.
class FakeBlastNoiseTarget : public Node3D, public woolbane::BlastTarget, public woolbane::LoudNoiseReceiver {
public:
    explicit FakeBlastNoiseTarget(std::string name) : Node3D(std::move(name)) {}
    void on_blast(const Vec3& origin) override {
        ++blasts;
        blast_origin = origin;
    }
    void on_loud_noise(const Vec3& origin, float r, int source) override {
        ++noises;
        radius = r;
        source_class = source;
    }
    int blasts = 0, noises = 0, source_class = -1;
    float radius = 0.0f;
    Vec3 blast_origin{0.0f};
};

// Adds three helpers to the item world. target() plants a counting node, steps_until() measures
// time in steps, and held_stick() leaves the wolf with a stick ready to throw.
class Dynamite : public ItemWorld {
protected:
    FakeBlastNoiseTarget* target(const Vec3& at, bool hears = false) {
        auto made = std::make_unique<FakeBlastNoiseTarget>("Target" + std::to_string(count_++));
        made->add_to_group(woolbane::BlastTarget::GROUP);
        if (hears) made->add_to_group(woolbane::LoudNoiseReceiver::GROUP);
        // The scene takes ownership here, so the pointer that comes back is borrowed and lives as
        // long as the node stays in the scene.
        auto* t = static_cast<FakeBlastNoiseTarget*>(scene->add_child(std::move(made)));
        t->set_global_position(at);
        return t;
    }
    // Steps until the stick's state is `state`; the number of steps, or -1.
    int steps_until(DynamiteItem* stick, DynamiteItem::State state, int limit = 600) {
        // The state is read after each step, so a result of 1 means the first step reached it. A
        // stick already in that state on entry still gets one step before it is noticed.
        for (int i = 1; i <= limit; ++i) {
            steps(1);
            if (stick->state() == state) return i;
        }
        return -1;
    }
    // The stick given to the wolf and held.
    DynamiteItem* held_stick(const std::string& id = "stick") {
        DynamiteItem* stick = place_dynamite(id, Vec3(20, 0, 20));
        steps(1);
        EXPECT_TRUE(inventory->add_item(stick->record(), stick, true));
        stick->set_owning_inventory(inventory);
        steps(1);
        EXPECT_EQ(stick->holder(), wolf);
        return stick;
    }
    int count_ = 0;
};

TEST_F(Dynamite, BlastReachesThreeMetresAroundAndTwoUpOrDown) {
    const Vec3 at(-10, 0, -10);
    struct Case {
        const char* name;
        Vec3 offset;
        bool hit;
    };
    // Height and ground distance are limited separately, with both limits included. The diagonal
    // case is 2.1213 * sqrt(2) = 2.99997 m away, just inside 3 m. The last case is only sqrt(1 +
    // 2.01 * 2.01) = 2.25 m away in a straight line, yet it is missed because 2.01 m is too high.
    const std::vector<Case> cases = {{"3.0 m aside", {3.0f, 0, 0}, true},      {"3.0 m on a diagonal", {2.1213f, 0, 2.1213f}, true},
                                     {"2.0 m below", {0, -2.0f, 0.5f}, true},  {"2.0 m above", {0, 2.0f, 0}, true},
                                     {"3.01 m aside", {0, 0, 3.01f}, false},   {"2.01 m below", {0, -2.01f, 0}, false},
                                     {"2.01 m above, 1 m aside", {1, 2.01f, 0}, false}};
    // Measured from the lit stick, which lies a little above its point.
    const Vec3 stick_at = at + Vec3(0, DynamiteItem::LIT_LIFT, 0);
    std::vector<FakeBlastNoiseTarget*> targets;
    // Targets are added in the order of the cases, so index i pairs each target with its
    // expectation below.
    for (const Case& c : cases) targets.push_back(target(stick_at + c.offset));
    // Of the targets in this test only this one joins the noise group, so it alone can show that
    // the noise carries further than the blast.
    FakeBlastNoiseTarget* far = target(at + Vec3(25, 0, 0), true);
    DynamiteItem* stick = place_dynamite("blast", Vec3(5, 0, 5));
    steps(1);
    // Lighting moves the stick from where it was placed to the given point, so the blast is
    // centred there and not at (5, 0, 5).
    stick->ignite(at);
    // Called directly, without waiting for the fuse. No step runs before the counts are read, so
    // targets must be notified within this call.
    stick->explode();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(targets[i]->blasts, cases[i].hit ? 1 : 0);
    }
    // Heard 25 m away, as the dynamite's noise, but out of the blast's reach.
    EXPECT_EQ(far->noises, 1);
    EXPECT_FLOAT_EQ(far->radius, DynamiteItem::NOISE_RADIUS);
    EXPECT_EQ(far->source_class, DynamiteItem::CLASS_ID);
    EXPECT_EQ(far->blasts, 0);
    EXPECT_NEAR(glm::length(targets[0]->blast_origin - stick_at), 0.0f, 1e-4f);
}

TEST_F(Dynamite, AShortFuseExplodesOnTimeWithItsSparksCountingDownAndTheStickComesHome) {
    const Vec3 home(5, 0, 5);
    DynamiteItem* stick = place_dynamite("fuse", home, 1.5);
    steps(1);
    stick->ignite(Vec3(-8, 0, 3));
    EXPECT_EQ(stick->state_text(), "lit");
    EXPECT_FALSE(stick->available());
    // The checks below read through this pointer, so a missing player has to end the test here.
    ASSERT_NE(stick->sound(), nullptr);
    EXPECT_TRUE(stick->sound()->is_playing());
    EXPECT_EQ(stick->sound()->stream()->path(), HISS);
    const int to_explosion = steps_until(stick, DynamiteItem::State::Explosion);
    EXPECT_EQ(to_explosion, 90);   // 1.5 s of steps
    // The bang's cue, 0.1 s into the explosion, plays through the item's own player.
    steps(7);
    EXPECT_EQ(stick->sound()->stream()->path(), BANG);
    const int to_respawn = steps_until(stick, DynamiteItem::State::Respawn);
    // The 7 steps already spent in the explosion are added back, so its whole length is compared,
    // to within one step.
    EXPECT_NEAR(to_respawn + 7, BOOM_LENGTH * 60, 1.0);
    EXPECT_FALSE(stick->visible());
    EXPECT_FALSE(stick->available());
    // The stick must still be waiting after 178 steps. The remaining steps are then counted and
    // added to these to check the full respawn time.
    steps(178);
    EXPECT_EQ(stick->state_text(), "respawn");
    const int to_idle = steps_until(stick, DynamiteItem::State::Idle);
    EXPECT_NEAR(to_idle + 178, DynamiteItem::RESPAWN_SECONDS * 60, 1.0);
    EXPECT_TRUE(stick->available());
    EXPECT_TRUE(stick->visible());
    EXPECT_FALSE(stick->deployed());
    EXPECT_NEAR(glm::length(stick->global_position() - home), 0.0f, 1e-4f);
    // The fuse is full again, so a stick that has come home can be lit a second time for the same
    // length.
    EXPECT_DOUBLE_EQ(stick->fuse(), 1.5);
}

TEST_F(Dynamite, SparkPicturesCountDownEveryHalfSecond) {
    DynamiteItem* stick = place_dynamite("sparks", Vec3(5, 0, 5), 1.5);
    steps(1);
    stick->ignite(Vec3(-8, 0, 3));
    ASSERT_NE(stick->sparks(), nullptr);
    EXPECT_EQ(stick->sparks()->frames().size(), 3u);
    std::vector<int> pictures;
    while (stick->state() == DynamiteItem::State::Lit) {
        const int picture = stick->sparks()->frame_index;
        // Nothing is noted until the fuse has begun to fall, and a picture is added only when it
        // differs from the last one. About 90 steps therefore shrink to the order of the pictures,
        // 2, 1, 0.
        if (stick->fuse() < 1.5 && (pictures.empty() || pictures.back() != picture)) pictures.push_back(picture);
        steps(1);
    }
    EXPECT_EQ(pictures, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(stick->sparks()->live_count(), 0);
}

TEST_F(Dynamite, TheWolfThrowsALitStickAtItsFeetAndDiesInItsBlastWhileTheHeapBesideItCrumbles) {
    // Two metres aside keeps the heap within the 3 m reach of a stick that lands at the wolf's
    // feet.
    OriginalBreakableRocks* rocks = place_rocks(wolf->global_position() + Vec3(2.0f, 0, 0));
    DynamiteItem* stick = held_stick();
    // Checked before the throw, so that the missing collision at the end can only come from the
    // crumbling.
    ASSERT_TRUE(rocks->has_collision());
    ASSERT_TRUE(inventory->use_selected());
    EXPECT_EQ(stick->state_text(), "idle");   // the throw has begun; the stick is lit as it lands
    const int to_lit = steps_until(stick, DynamiteItem::State::Lit, 120);
    ASSERT_GT(to_lit, 0);
    EXPECT_NEAR(stick->global_position().x, wolf->global_position().x, 0.05f);
    EXPECT_NEAR(stick->global_position().z, wolf->global_position().z, 0.05f);
    EXPECT_NEAR(stick->global_position().y, DynamiteItem::LIT_LIFT, 0.01f);
    EXPECT_FALSE(inventory->has_item("stick"));
    EXPECT_EQ(stick->holder(), nullptr);
    EXPECT_EQ(inventory->equipped_node(), nullptr);
    ASSERT_GT(steps_until(stick, DynamiteItem::State::Explosion, 120), 0);
    // No step has run since the explosion state was first seen, so the wolf's death and the
    // breaking of the heap belong to that same step.
    EXPECT_EQ(wolf->current_state(), WolfState::BLAST_DEATH);
    EXPECT_TRUE(rocks->broken());
    // The cast drops any fraction of a step, and the two extra steps make sure the crumbling has
    // run to its end.
    steps(int(CRUMBLE_LENGTH * 60) + 2);
    EXPECT_FALSE(rocks->has_collision());
    EXPECT_FALSE(rocks->visual()->visible());
}

TEST_F(Dynamite, ARefusedThrowChangesNoRecordSelectionOrHand) {
    struct Case {
        const char* name;
        // Runs once the stick is in the wolf's hand and before it is used, so each refusal starts
        // from an otherwise valid throw.
        std::function<void(DynamiteItem*)> arrange;
        bool began;   // the throw began, and its second look found no room
    };
    Node* block = nullptr;
    const std::vector<Case> cases = {
        {"placing forbidden", [&](DynamiteItem*) { inventory->allow_world_placement = false; }, false},
        {"in the air", [&](DynamiteItem*) { wolf->set_global_position(wolf->global_position() + Vec3(0, 3, 0)); }, false},
        {"the stick already burning", [&](DynamiteItem* stick) { stick->ignite(Vec3(-9, 0, -9)); }, false},
        {"no room at the feet by the end of the throw", [&](DynamiteItem*) {}, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what the previous case changed. The wolf is also put back on the ground and given
        // 30 steps to settle, or the case in the air would spoil the next one.
        inventory->allow_world_placement = true;
        wolf->set_global_position(Vec3(0, 0.01f, 0));
        steps(30);
        DynamiteItem* stick = held_stick("refused" + std::to_string(n++));
        c.arrange(stick);
        // Taken after the arrangement and just before the use, so the comparison below sees only
        // what the throw itself changed.
        const auto selected = inventory->selected_record();
        const bool burning = stick->state() != DynamiteItem::State::Idle;
        const woolbane::ItemUseResult first = stick->use_item(*wolf);
        EXPECT_EQ(first.success, c.began);
        // Holds even when the throw begins: the item is not spent at that moment, which lets a
        // throw that fails later leave the record in place.
        EXPECT_FALSE(first.consumed);
        if (c.began) {
            // Something comes to stand at the wolf's feet before the stick lands.
            block = add_box(wolf->global_position() + Vec3(0, 0.2f, 0), Vec3(0.15f, 0.1f, 0.15f), "Block");
            steps(150);
            EXPECT_EQ(stick->state_text(), "idle");
        }
        steps(1);
        // The stick lit by its own arrangement has already left the normal held state, so hand and
        // record are compared only for the others.
        if (!burning) {
            EXPECT_EQ(stick->holder(), wolf);
            EXPECT_TRUE(inventory->has_item(stick->item_id()));
            EXPECT_EQ(inventory->equipped_node(), stick);
            ASSERT_TRUE(inventory->selected_record().has_value());
            EXPECT_EQ(inventory->selected_record()->id, selected->id);
        }
        if (block) block->queue_free();
        block = nullptr;
        stick->restore();
        // The record is taken out so that the next case's stick does not share the inventory with
        // this one.
        inventory->state.remove(stick->item_id());
        steps(2);
    }
}

TEST_F(Dynamite, RefusedThrowPlaysTheRefusalInsteadOfTheThrowEnd) {
    DynamiteItem* stick = held_stick();
    std::set<std::string> clips;
    // The throw has to begin before the box is added. With the box there first, the opening check
    // could refuse it and no clip would be staged.
    ASSERT_TRUE(stick->use_item(*wolf).success);
    add_box(wolf->global_position() + Vec3(0, 0.2f, 0), Vec3(0.15f, 0.1f, 0.15f), "Block");
    auto* actions = dynamic_cast<woolbane::OriginalItemActions*>(wolf->companions().item_actions());
    ASSERT_NE(actions, nullptr);
    for (int i = 0; i < 150 && actions->busy(); ++i) {
        // The clip is read before stepping, so the first stage is caught too, and only while the
        // actions are busy, when there is a current stage to index.
        clips.insert((*actions->stages())[actions->index()].clip);
        steps(1);
    }
    EXPECT_TRUE(clips.count(DynamiteItem::THROW_PLACE_CLIP));
    EXPECT_TRUE(clips.count(DynamiteItem::REFUSED_CLIP));
    EXPECT_FALSE(clips.count(DynamiteItem::THROW_END_CLIP));
}

TEST_F(Dynamite, AHeapCrumblesOnceAndOnlyACheckpointLoadMakesItWhole) {
    OriginalBreakableRocks* rocks = place_rocks(Vec3(-10, 0, 10));
    steps(1);
    // Its boxes stand at the heap's own origin, not at the record's position.
    auto& space = scene->world()->ext<engine::PhysicsWorld>();
    auto top = space.intersect_ray(Vec3(-10, 5, 10), Vec3(-10, -1, 10), 1);
    ASSERT_TRUE(top.has_value());
    EXPECT_NEAR(top->point.y, 2.0f, 1e-3f);
    rocks->on_blast(Vec3(-10, 0, 8));
    // Ten steps bring the crumbling partway, so a second blast that restarted it would show up as
    // a smaller elapsed time.
    steps(10);
    const double partway = rocks->elapsed();
    rocks->on_blast(Vec3(-10, 0, 8));   // a second blast changes nothing
    EXPECT_DOUBLE_EQ(rocks->elapsed(), partway);
    EXPECT_TRUE(rocks->has_collision());   // still crumbling
    steps(int(CRUMBLE_LENGTH * 60));
    EXPECT_FALSE(rocks->has_collision());
    // The ray stops at 0.5 m, above the ground, so any hit would have to be a box of the heap that
    // is still standing.
    EXPECT_FALSE(space.intersect_ray(Vec3(-10, 5, 10), Vec3(-10, 0.5f, 10), 1).has_value());
    // Loaded as saved: whole again, then broken again.
    rocks->restore_saved_state(false);
    steps(1);
    EXPECT_FALSE(rocks->broken());
    EXPECT_TRUE(rocks->has_collision());
    EXPECT_TRUE(rocks->visual()->visible());
    // A heap saved as broken goes straight to the end of its crumbling, with no collision and no
    // visual, instead of playing it again.
    rocks->restore_saved_state(true);
    steps(1);
    EXPECT_TRUE(rocks->broken());
    EXPECT_DOUBLE_EQ(rocks->elapsed(), CRUMBLE_LENGTH);
    EXPECT_FALSE(rocks->has_collision());
    EXPECT_FALSE(rocks->visual()->visible());
}

TEST_F(Dynamite, AHeapWithoutItsRocksRecordWarnsAndBlocksNothing) {
    // Capturing starts before the heap is placed, so a warning given while it is being set up is
    // not missed.
    engine::LogCapture log;
    OriginalBreakableRocks* rocks = place_rocks(Vec3(-10, 0, 10), false);
    steps(1);
    EXPECT_FALSE(rocks->has_collision());
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "\"Rocks\" record"));
    // A heap that blocks nothing still joins the blast targets, so the blast can find it like any
    // other.
    EXPECT_TRUE(rocks->is_in_group(woolbane::BlastTarget::GROUP));
}

}  // namespace
}  // namespace items_test

namespace items_test {
namespace {

// A stick whose class has lost its entry of the item definitions shows no definition mesh and says so
// once, and burns and explodes all the same.
TEST_F(Dynamite, AStickWithoutItsDefinitionStillBurnsAndExplodes) {
    // Leaves only class 41 defined, so the stick's class 2 has no entry. The temporary stream
    // closes at the end of this statement, which completes the file before the stick is placed.
    std::ofstream(content_.path() + "/assets/items/definitions.json") << R"({"41": {"slug": "flute", "label": "Flauta"}})";
    engine::LogCapture log;
    DynamiteItem* stick = place_dynamite("bare", Vec3(5, 0, 5), 0.5);
    steps(1);
    EXPECT_TRUE(stick->lacks_required_definition());
    EXPECT_EQ(stick->visual(), nullptr);
    int warned = 0;
    // Each matching line adds one, so a warning repeated on later steps would push the total past
    // 1.
    for (const auto& line : log.lines()) warned += line.text.find("no entry for item class 2") != std::string::npos;
    EXPECT_EQ(warned, 1);
    FakeBlastNoiseTarget* near = target(Vec3(-8, 0, 4));
    stick->ignite(Vec3(-8, 0, 3));
    // A 0.5 s fuse takes about 30 steps, so the limit of 60 leaves room and still fails if the
    // stick never explodes.
    EXPECT_GT(steps_until(stick, DynamiteItem::State::Explosion, 60), 0);
    EXPECT_EQ(near->blasts, 1);
}

}  // namespace
}  // namespace items_test
