// The flute encounter on a small level with the real guard: it waits out a playing movie, takes the
// flute, plays its movie, then patrols the guard and lays out its mines; a respawn and a checkpoint
// record keep that outcome; a level without the guard or the movie leaves it off.
#include "contracts/deployable_mine.h"
#include "contracts/inventory_contract.h"
#include "contracts/level_director_contract.h"
#include "contracts/level_movie.h"
#include "game/actors/guard_fixture.h"
#include "levels/original_dulo_flute_encounter.h"
#include "cinematics/imported_level_cinematics.h"
#include "contracts/wolf_movie_contract.h"

namespace guard_test {
namespace {

using woolbane::InventoryRecord;
using woolbane::OriginalDuloFluteEncounter;

// The director hands out movies as plain node pointers, so the fake is both a node in the tree and
// a LevelMovie. The signal is a public member, which lets a test emit it by hand and choose the
// exact moment the movie ends.
class FakeMovie : public engine::Node, public woolbane::LevelMovie {
public:
    FakeMovie() : engine::Node("Movie") {}
    engine::Signal<bool>& movie_finished() override { return finished; }
    engine::Signal<bool> finished;
};

class FakeDirector : public engine::Node, public woolbane::LevelDirectorContract {
public:
    FakeDirector() : engine::Node("LevelCinematics") {}
    bool intro_finished() const override { return true; }
    void set_intro_finished(bool) override {}
    // Movie 7 is the one id on offer, and only while the movie pointer is set. A record that asks
    // for id 8 finds no entry in this map.
    std::map<int, engine::Node*> movies() const override { return movie ? std::map<int, engine::Node*>{{7, movie}} : std::map<int, engine::Node*>{}; }
    bool has_active_movie() const override { return playing; }
    // Any id is accepted and logged. The movie then counts as active until a test clears the
    // playing flag, because nothing in this fake ends it.
    bool start_movie(const std::string& id) override {
        started.push_back(id);
        playing = true;
        return true;
    }
    json capture_progress() const override { return json::object(); }
    void restore_progress(const json&) override {}
    engine::Node* movie = nullptr;
    bool playing = false;
    std::vector<std::string> started;
};

class FakeInventory : public engine::Node, public woolbane::InventoryContract {
public:
    FakeInventory() : engine::Node("Inventory") {}
    engine::Node* actor_node() const override { return parent(); }
    bool has_item(const std::string& id) const override {
        return std::any_of(items.begin(), items.end(), [&](const InventoryRecord& r) { return r.id == id; });
    }
    bool add_item(const InventoryRecord& record, engine::Node*, bool) override {
        items.push_back(record);
        return true;
    }
    bool remove_item(const std::string& id) override {
        // Removal goes by record id, while the fixture's has_flute goes by class id. Two flutes
        // therefore take two calls, one for "flute_a" and one for "flute_b". An unknown id changes
        // nothing and returns false.
        const auto it = std::find_if(items.begin(), items.end(), [&](const InventoryRecord& r) { return r.id == id; });
        if (it == items.end()) return false;
        items.erase(it);   // invalidates any walk over the live list
        return true;
    }
    // The list is returned by value, so a caller can walk this copy and call remove_item on the
    // way without disturbing its own loop.
    std::vector<InventoryRecord> records() const override { return items; }
    void set_wheel_open(bool) override {}
    void drop_uncommitted() override {}
    std::vector<InventoryRecord> items;
};

// A record names a mine by its resource number. The metadata and the group are set in the
// constructor, so both are in place before the node enters the tree.
class FakeMine : public engine::Node3D, public woolbane::DeployableMine {
public:
    explicit FakeMine(int64_t resource) : engine::Node3D("Mine") {
        set_meta("original_resource", resource);
        add_to_group(GROUP);
    }
    // Points are appended rather than overwritten, so a mine laid twice shows up as two entries.
    void deploy_at(const Vec3& point) override { deployed.push_back(point); }
    std::vector<Vec3> deployed;
};

// The level tree owns everything SetUp adds; the pointers kept here are plain views into it. The
// inventory hangs under the wolf, because actor_node answers with the parent, and the movie hangs
// under the director.
class FluteEncounter : public GuardWorld {
protected:
    void SetUp() override {
        GuardWorld::SetUp();
        add_wolf(Vec3(20, 0, 20));
        inventory = static_cast<FakeInventory*>(wolf->add_child(std::make_unique<FakeInventory>()));
        give_flutes();
        director = static_cast<FakeDirector*>(level->add_child(std::make_unique<FakeDirector>()));
        director->movie = director->add_child(std::make_unique<FakeMovie>());
        staged = static_cast<FakeMine*>(level->add_child(std::make_unique<FakeMine>(300)));
        other = static_cast<FakeMine*>(level->add_child(std::make_unique<FakeMine>(301)));
        json rules = watching_rules();
        // The rules are finished before add_guard takes them; the flute movie mode is what ties
        // this guard's on_flute to the encounter.
        rules["green"] = json::array();
        rules["mode"] = woolbane::DuloRules::FLUTE_MOVIE;
        add_guard(Vec3(0, 0, 0), 0.0f, rules);
    }
    // The whole list is replaced, so a second call also resets the dynamite and always leaves
    // three records. Tests use this to hand the wolf a flute again after phase two.
    void give_flutes() {
        // Two flutes side by side: a walk over the live list that removes one skips the other.
        inventory->items = {{"flute_a", 41, "Flute", "", false}, {"flute_b", 41, "Flute", "", true},
                            {"dynamite_1", 2, "Dynamite", "", false}};
    }
    // A well-formed record that binds in this fixture: guard 100 is the one add_guard makes, movie
    // 7 is the director's, and mine 300 is the staged one, while mine 301 is left out. The failure
    // cases start from copies of it.
    static json record() {
        return {{"guard", 100},
                {"cine_id", 7},
                {"patrol", json::array({raw(Vec3(0, 0, 0)), raw(Vec3(0, 0, 6)), raw(Vec3(4, 0, 6))})},
                {"patrol_speed", 1.5},
                {"staged_mines", json::array({{{"resource", 300}, {"position", raw(Vec3(3, 0, 3))}}})}};
    }
    // One frame passes after the node joins the level, before the caller asks whether it is bound.
    // The member is overwritten on each call, so it refers to the newest encounter.
    OriginalDuloFluteEncounter* attach(json definition = record()) {
        auto made = std::make_unique<OriginalDuloFluteEncounter>(std::move(definition));
        encounter = static_cast<OriginalDuloFluteEncounter*>(level->add_child(std::move(made)));
        steps(1);
        return encounter;
    }
    // The check is on the class id, so it turns false only when both flutes are gone, whatever
    // their record ids.
    bool has_flute() const {
        return std::any_of(inventory->items.begin(), inventory->items.end(), [](const InventoryRecord& r) { return r.class_id == 41; });
    }
    // A failed ASSERT leaves this helper but not the test that called it. The staged mine must
    // have been laid exactly once and its list is never cleared, so a test that applied phase two
    // twice to the mine would fail here.
    void expect_phase_two_applied() {
        EXPECT_EQ(guard->state, State::PATROL);
        EXPECT_FLOAT_EQ(guard->patrol_speed, 1.5f);
        ASSERT_EQ(guard->patrol_points.size(), 3u);
        ASSERT_EQ(staged->deployed.size(), 1u);
        EXPECT_NEAR(glm::length(staged->deployed.front() - Vec3(3, 0, 3)), 0.0f, 1e-4f);
        EXPECT_TRUE(other->deployed.empty());
        EXPECT_FALSE(has_flute());
        EXPECT_EQ(inventory->items.size(), 1u);   // the dynamite stays
    }

    FakeInventory* inventory = nullptr;
    FakeDirector* director = nullptr;
    FakeMine* staged = nullptr;
    FakeMine* other = nullptr;
    OriginalDuloFluteEncounter* encounter = nullptr;
};

TEST_F(FluteEncounter, ItWaitsOutAMovieTakesTheFluteThenPatrolsAndLaysTheMines) {
    ASSERT_TRUE(attach()->bound());
    director->playing = true;   // another movie runs
    // With a movie running, the call may only mark the encounter as pending. The five frames that
    // follow must neither take the flute nor start anything.
    guard->on_flute(Vec3(0, 0, 2), json::array(), json::object());
    EXPECT_TRUE(encounter->pending);
    steps(5);
    EXPECT_TRUE(has_flute());
    EXPECT_TRUE(director->started.empty());
    director->playing = false;
    // One frame after the director falls idle, both flutes are gone, the movie is started and
    // pending is cleared. The integer 7 of the record reaches the director as the text "7".
    steps(1);
    EXPECT_FALSE(has_flute());
    EXPECT_EQ(director->started, std::vector<std::string>{"7"});
    EXPECT_FALSE(encounter->pending);
    // The signal carries false here, and phase two still follows: the outcome hangs on the movie
    // ending, not on the flag it sends.
    static_cast<FakeMovie*>(director->movie)->finished.emit(false);
    expect_phase_two_applied();
    EXPECT_EQ(encounter->capture_world_state(), json({{"phase_two", true}}));
    // A respawn in phase two takes a flute found again at the end of its frame.
    give_flutes();
    wolf->respawn_at_checkpoint();
    steps(1);
    EXPECT_FALSE(has_flute());
}

TEST_F(FluteEncounter, ACheckpointRecordRestoresPhaseTwoOrTheWaitingState) {
    attach();
    // No movie plays and no frame runs between the restore and the check, so restoring must apply
    // the whole outcome at once: guard, mines and inventory.
    encounter->restore_world_state({{"phase_two", true}});
    expect_phase_two_applied();
    give_flutes();
    // An empty record means the waiting state. It must clear phase_two and leave the flutes that
    // were just handed back.
    encounter->restore_world_state(json::object());
    EXPECT_FALSE(encounter->phase_two);
    EXPECT_TRUE(has_flute());
}

TEST_F(FluteEncounter, WithoutItsGuardItsMovieOrAWellFormedRecordItStaysOff) {
    struct Case {
        const char* name;
        json definition;
    };
    // Each of these starts as a copy of the good record and gets one field changed below, so a
    // refusal can be traced to that field.
    json no_guard = record(), no_movie = record(), bad_speed = record(), bad_mine = record();
    no_guard["guard"] = 999;
    no_movie["cine_id"] = 8;
    bad_speed["patrol_speed"] = "slow";
    bad_mine["staged_mines"] = json::array({{{"resource", 300}}});
    const Case cases[] = {{"no such guard", no_guard}, {"no such movie", no_movie}, {"bad speed", bad_speed},
                          {"a mine without a position", bad_mine}, {"not a record", json::array()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        attach(c.definition);
        EXPECT_FALSE(encounter->bound());
        guard->on_flute(Vec3(0, 0, 2), json::array(), json::object());
        steps(2);
        EXPECT_TRUE(director->started.empty());
        // The end handler is called directly, as if a movie had finished. An encounter that is not
        // bound must leave the guard unpatrolled even then.
        encounter->finished(false);
        EXPECT_NE(guard->state, State::PATROL);
        // The node is queued for deletion and one frame runs, so that the next case does not share
        // the level with this encounter.
        encounter->queue_free();
        steps(1);
    }
}

// The encounter with the level's real cinematics director and its real movie 7 (half a second, no
// actors), in place of the stand-ins.
class MovieWolf : public FakeWolf, public woolbane::WolfMovieContract {
public:
    // The overrides below do nothing or answer null, so the real director has to play its movie
    // without an item wheel or a follow camera. The test watches the wolf's locked flag instead.
    void hold_still_for_movie() override {}
    engine::Node* item_wheel() const override { return nullptr; }
    engine::Camera* follow_camera() const override { return nullptr; }
    void set_restart_fade(bool, float, float) override {}
};

// SetUp starts from GuardWorld rather than from FluteEncounter, whose version would add the plain
// wolf and the fake director. The inherited director pointer therefore stays null here, and tests
// must use real.
class FluteEncounterWithItsDirector : public FluteEncounter {
protected:
    void SetUp() override {
        GuardWorld::SetUp();
        auto made = std::make_unique<MovieWolf>();
        made->set_position(Vec3(20, 0, 20));
        wolf = static_cast<FakeWolf*>(level->add_child(std::move(made)));
        inventory = static_cast<FakeInventory*>(wolf->add_child(std::make_unique<FakeInventory>()));
        give_flutes();
        auto cinematics = std::make_unique<woolbane::ImportedLevelCinematics>();
        // The folder is set before the node is added to the level, so it is known by the time the
        // node enters the tree.
        cinematics->base_directory = "assets/levels/flute_movie";
        real = static_cast<woolbane::ImportedLevelCinematics*>(level->add_child(std::move(cinematics)));
        staged = static_cast<FakeMine*>(level->add_child(std::make_unique<FakeMine>(300)));
        other = static_cast<FakeMine*>(level->add_child(std::make_unique<FakeMine>(301)));
        json rules = watching_rules();
        rules["green"] = json::array();
        rules["mode"] = woolbane::DuloRules::FLUTE_MOVIE;
        add_guard(Vec3(0, 0, 0), 0.0f, rules);
    }
    woolbane::ImportedLevelCinematics* real = nullptr;
};

TEST_F(FluteEncounterWithItsDirector, TheRealMoviePlaysAndItsEndBringsPhaseTwo) {
    ASSERT_EQ(real->movies().count(7), 1u);
    ASSERT_TRUE(attach()->bound());
    guard->on_flute(Vec3(0, 0, 2), json::array(), json::object());
    steps(2);
    ASSERT_TRUE(real->has_active_movie());
    EXPECT_TRUE(wolf->locked);
    EXPECT_FALSE(has_flute());
    EXPECT_NE(guard->state, State::PATROL);
    // Forty steps outlast the half-second movie. The wolf is unlocked and phase two applied by the
    // director's own end signal, with nothing emitted by hand.
    steps(40);
    EXPECT_FALSE(real->has_active_movie());
    EXPECT_FALSE(wolf->locked);
    expect_phase_two_applied();
    // The saved progress lists movie 7 as played, but playing it does not count as finishing the
    // intro.
    EXPECT_EQ(real->capture_progress(), json::parse(R"({"played": [7], "intro_finished": false})"));
}

}  // namespace
}  // namespace guard_test
