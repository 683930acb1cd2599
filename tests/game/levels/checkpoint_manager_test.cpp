// The checkpoint manager on a fixture level with a fake wolf, flock and sheep: the quiet time, joint
// and non-joint entries, what a taken entry moves and commits, disable_earlier, the respawn box's
// rounding and the first checkpoint; and the level build that makes it from the level's data.
#include <gtest/gtest.h>

#include <cmath>

#include "level_build_fixture.h"
#include "level_flow_fixture.h"
#include "game/level_flow_classes.h"
#include "flow/original_checkpoint_manager.h"
#include "flow/original_level_goal.h"

namespace woolbane::flow_test {
namespace {

using Manager = OriginalCheckpointManager;
// Tests step to either side of this count, 119 steps for "not yet" and 121 for "taken", so none of
// them depends on the exact step at which the summed time reaches two seconds.
constexpr int QUIET_STEPS = 120;   // two seconds of physics steps

// Four entries along x, each 4 m wide: 0 a plain one, 1 a joint one, 2 one for the sheep only, 3 one
// that switches the earlier ones off. Each respawn box is a metre across, 1 m into its trigger.
json entry(float x, bool wolf_box, bool sheep_box, bool joint, bool disable_earlier, int yaw = 0) {
    // An empty list means the entry has no respawn box for that body; it is still a valid entry.
    const json wolf_boxes = wolf_box ? json::array({raw_box({x + 1, 0, 1}, {x + 2, 1, 2})}) : json::array();
    const json sheep_boxes = sheep_box ? json::array({raw_box({x + 2, 0, 2}, {x + 3, 1, 3})}) : json::array();
    return {{"triggers", json::array({raw_box({x, -1, 0}, {x + 4, 3, 4})})},
            {"wolf", wolf_boxes},
            {"sheep", sheep_boxes},
            {"joint", joint},
            {"yaw", yaw},
            {"disable_earlier", disable_earlier}};
}
json fixture_entries() {
    // The triggers start 10 m apart and are 4 m wide, so a point lies in one entry at most. Only
    // entry 0 has a yaw, which the facing test reads.
    return json::array({entry(0, true, true, false, false, 1024), entry(10, true, true, true, false),
                        entry(20, false, true, false, false), entry(30, true, false, false, true)});
}
// Where a respawn box of the fixture puts the wolf or the sheep: its centre (the fake ground drop is 0).
Vec3 wolf_spot(float x) { return {x + 1.5f, 0.5f, 1.5f}; }
Vec3 sheep_spot(float x) { return {x + 2.5f, 0.5f, 2.5f}; }
// In the trigger but outside both respawn boxes, so a checkpoint wrongly taken from the body's own
// position would not match wolf_spot or sheep_spot.
Vec3 inside(float x) { return {x + 0.5f, 0.5f, 3.5f}; }
const Vec3 NOWHERE{-50.0f, 0.0f, -50.0f};

void expect_near(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class CheckpointManagerTest : public LevelFlowTest {
protected:
    // Place the wolf before calling this: the manager records the first checkpoint from the wolf
    // as it is added, before any step. The entries are filled in first, and the level then owns
    // the node, so the returned pointer is only borrowed.
    Manager* add_manager(const json& entries = fixture_entries()) {
        auto made = std::make_unique<Manager>();
        made->entries = Manager::entries_from(entries);
        manager = static_cast<Manager*>(level->add_child(std::move(made)));
        manager->checkpoint_reached.connect([this](int index) { reached.push_back(index); });
        return manager;
    }
    Manager* manager = nullptr;
    std::vector<int> reached;
};

TEST_F(CheckpointManagerTest, TheWolfAndTheOutsideSheepTakeTheirEntriesByTheRules) {
    // One row of the table. The wolf's position must be given in each row, as the loop reads it
    // unchecked; an empty sheep position adds no sheep.
    struct Case {
        const char* what;
        std::optional<Vec3> wolf_at, sheep_at;   // none: no sheep away from the pen
        bool flock = true;
        bool chasing = false;
        int steps = QUIET_STEPS + 1;
        int index;                                 // current_index afterwards
        std::optional<Vec3> checkpoint;            // none: still the first checkpoint
        std::optional<Vec3> sheep_respawn;
    };
    // The index and the report follow the wolf alone. With the wolf at NOWHERE and the sheep in
    // entry 2, the sheep's respawn moves to (22.5, 0.5, 2.5) while the index stays -1.
    const Case cases[] = {
        {"a plain entry after two quiet seconds", inside(0), {}, true, false, QUIET_STEPS + 1, 0, wolf_spot(0), {}},
        {"not before two quiet seconds", inside(0), {}, true, false, QUIET_STEPS - 1, -1, {}, {}},
        {"never while the guard chases", inside(0), {}, true, true, 600, -1, {}, {}},
        {"a level without a flock is quiet", inside(0), {}, false, false, QUIET_STEPS + 1, 0, wolf_spot(0), {}},
        {"joint entry, sheep elsewhere", inside(10), NOWHERE, true, false, QUIET_STEPS + 1, -1, {}, {}},
        {"joint entry, sheep away from the pen but none outside", inside(10), {}, true, false, QUIET_STEPS + 1, -1, {}, {}},
        {"joint entry with both in it", inside(10), inside(10), true, false, QUIET_STEPS + 1, 1, wolf_spot(10),
         sheep_spot(10)},
        {"sheep in the joint entry without the wolf", inside(0), inside(10), true, false, QUIET_STEPS + 1, 0,
         wolf_spot(0), {}},
        {"non-joint sheep entry wherever the wolf is", NOWHERE, inside(20), true, false, QUIET_STEPS + 1, -1, {},
         sheep_spot(20)},
        {"a plain entry moves the sheep too", NOWHERE, inside(0), true, false, QUIET_STEPS + 1, -1, {}, sheep_spot(0)},
        {"an entry with no wolf box is none for the wolf", inside(20), {}, true, false, QUIET_STEPS + 1, -1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework runs these once per test, so the loop repeats them by hand to give each
        // row a fresh level. The fixture object itself stays the same, which is why `reached` is
        // cleared separately.
        TearDown();
        SetUp();
        reached.clear();
        FakeFlock* flock = c.flock ? add_flock() : nullptr;
        FlowSheep* sheep = c.sheep_at ? add_sheep(*c.sheep_at) : nullptr;
        if (flock) {
            // Null when the row has no sheep, which is how the fake flock says that none is
            // outside.
            flock->outside = sheep;
            flock->chasing = c.chasing;
        }
        wolf->set_global_position(*c.wolf_at);
        add_manager();
        // Read before the first step, as the value a row without a checkpoint must still find
        // afterwards.
        const Vec3 first = *wolf->checkpoint;
        step(c.steps);
        EXPECT_EQ(manager->current_index, c.index);
        expect_near(*wolf->checkpoint, c.checkpoint.value_or(first));
        if (sheep) {
            // Presence is compared first; otherwise a respawn that is missing or not wanted would
            // just skip the position check below.
            EXPECT_EQ(sheep->respawn.has_value(), c.sheep_respawn.has_value());
            if (sheep->respawn && c.sheep_respawn) expect_near(*sheep->respawn, *c.sheep_respawn);
        }
        // The whole list is compared, so a second report of the same entry fails, and so does a
        // report for an entry that only the sheep took.
        EXPECT_EQ(reached, c.index >= 0 ? std::vector<int>{c.index} : std::vector<int>{});
    }
}

TEST_F(CheckpointManagerTest, ABusyWolfTakesNoCheckpoint) {
    struct Case {
        const char* what;
        std::function<void(FlowWolf&)> busy;
    };
    const Case cases[] = {
        {"cinematic lock", [](FlowWolf& w) { w.locked = true; }},
        {"guard death", [](FlowWolf& w) { w.state = WolfState::DULO_DEATH; }},
        {"pit fall", [](FlowWolf& w) { w.state = WolfState::PIT_FALL; }},
        {"blast death", [](FlowWolf& w) { w.state = WolfState::BLAST_DEATH; }},
        {"fading in", [](FlowWolf& w) { w.fade = 0.5f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        wolf->set_global_position(inside(0));
        add_manager();
        c.busy(*wolf);
        // 130 steps are more than the 121 that suffice for a free wolf, so only the busy state can
        // be holding the entry back.
        step(QUIET_STEPS + 10);
        EXPECT_EQ(manager->current_index, -1);
        EXPECT_EQ(wolf->inventory_commits, 0);
        // The quiet time has run on meanwhile: once free, the wolf takes the entry at once.
        wolf->locked = false;
        // All three fields are put back whichever one the row changed, so the same lines free the
        // wolf in every case.
        wolf->state = WolfState::IDLE;
        wolf->fade = 0.0f;
        step();
        EXPECT_EQ(manager->current_index, 0);
    }
}

TEST_F(CheckpointManagerTest, TheQuietTimeStartsAgainAfterARespawnAndAfterAChase) {
    FakeFlock* flock = add_flock();
    wolf->set_global_position(inside(0));
    add_manager();
    step(QUIET_STEPS - 10);
    wolf->respawn_at_checkpoint();   // raises respawned
    // Without the restart the quiet time would now be 110 + 119 = 229 steps, far past the limit,
    // so an index of -1 shows that the respawn set it back.
    step(QUIET_STEPS - 1);
    EXPECT_EQ(manager->current_index, -1);
    step(2);
    EXPECT_EQ(manager->current_index, 0);

    // A chase that ends: two more quiet seconds before the next entry.
    wolf->set_global_position(inside(30));
    // Set before the next step: the quiet time is already complete, so a step without the chase
    // would take entry 3 at once.
    flock->chasing = true;
    step(30);
    // Compared exactly, because the time is held at zero throughout the chase and not merely
    // stopped.
    EXPECT_EQ(manager->quiet_time, 0.0);
    flock->chasing = false;
    step(QUIET_STEPS - 1);
    EXPECT_EQ(manager->current_index, 0);
    step(2);
    EXPECT_EQ(manager->current_index, 3);
}

TEST_F(CheckpointManagerTest, StandingInAnEntryCommitsOnEveryStepButReportsItOnce) {
    auto* mailbox = level->add_new_child<CountingMailbox>();
    wolf->set_global_position(inside(0));
    add_manager();
    step(QUIET_STEPS - 1);
    EXPECT_EQ(wolf->inventory_commits, 0);
    // The first commit may fall a step or so after the 119 quiet ones. Stopping right on it gives
    // the count below a known start: 1 + 9 more steps = 10.
    for (int i = 0; i < 3 && wolf->inventory_commits == 0; ++i) step();
    ASSERT_EQ(wolf->inventory_commits, 1);
    step(9);
    EXPECT_EQ(wolf->inventory_commits, 10);
    EXPECT_EQ(mailbox->commits, 10);
    EXPECT_EQ(reached, std::vector<int>{0});
    // Facing from the entry's yaw (1024 units, a quarter turn), the view behind it.
    EXPECT_NEAR(wolf->facing, -engine::PI / 2, 1e-5f);
    // The camera's yaw of a quarter turn is half a turn away from the facing of minus a quarter
    // turn, which puts the view at the wolf's back.
    expect_near(wolf->camera, Vec3(0.0f, engine::PI / 2, 0.0f));
}

TEST_F(CheckpointManagerTest, TakingADisableEarlierEntryKeepsTheWolfFromWalkingBack) {
    wolf->set_global_position(inside(30));
    add_manager();
    step(QUIET_STEPS + 1);
    EXPECT_EQ(manager->current_index, 3);
    // The earlier entries lose their triggers but stay in the list, so the indexes of the later
    // ones do not shift.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(manager->entries[size_t(i)].triggers.empty()) << i;
    wolf->set_global_position(inside(0));
    // Ten steps are enough here: the quiet time has long passed, so entry 0 would be taken on the
    // first of them if it still had its trigger.
    step(10);
    EXPECT_EQ(manager->current_index, 3);
    expect_near(*wolf->checkpoint, wolf_spot(30));
    EXPECT_EQ(reached, std::vector<int>{3});
}

TEST_F(CheckpointManagerTest, TheFirstCheckpointIsTheWolfAsTheLevelStarts) {
    wolf->set_global_position({3.0f, 1.0f, -2.0f});
    // The skeleton's yaw and the camera pivot's get different values, so a facing taken from the
    // wrong one would show.
    wolf->skeleton = 0.75f;
    wolf->pivot_rotation = {0.1f, 2.0f, 0.0f};
    add_manager();
    ASSERT_TRUE(wolf->checkpoint);
    expect_near(*wolf->checkpoint, {3.0f, 1.0f, -2.0f});
    EXPECT_FLOAT_EQ(wolf->facing, 0.75f);
    expect_near(wolf->camera, {0.1f, 2.0f, 0.0f});
}

TEST_F(CheckpointManagerTest, ARespawnBoxCentreIsRoundedDownToAWholeCentimetreAndDropped) {
    add_manager();
    wolf->ground_drop = {0.0f, -0.5f, 0.0f};
    struct Case {
        Vec3 min, max, raw_centre;
    };
    // The first centre is 101 / 2 = 50.5, rounded to 50. In the second, -50.5 must become -51,
    // where cutting off the fraction would give -50.
    const Case cases[] = {
        {{0, 0, 0}, {101, 51, 11}, {50, 25, 5}},
        {{-101, -51, -11}, {0, 0, 0}, {-51, -26, -6}},   // down, not toward zero
        {{10, 20, 30}, {30, 40, 50}, {20, 30, 40}},
    };
    for (const Case& c : cases) {
        // The rounding is done in the raw units, before the conversion to world space; the drop to
        // the ground is added last, in world space.
        const Vec3 expected = GameSpace::original_point(c.raw_centre) + wolf->ground_drop;
        expect_near(manager->destination_point({c.min, c.max}), expected);
    }
}

TEST_F(CheckpointManagerTest, EntryAtTakesTheFirstEntryInListOrderThatHasTheDestination) {
    // Two overlapping entries: the first has no sheep box.
    json entries = json::array({entry(0, true, false, false, false), entry(0, true, true, false, false)});
    add_manager(entries);
    // No step has run, so the lookup depends on neither the quiet time nor the wolf's state. Both
    // entries hold the point; the wolf gets the first, and the sheep passes over it to entry 1.
    EXPECT_EQ(manager->entry_at(inside(0), Manager::Destination::WOLF), 0);
    EXPECT_EQ(manager->entry_at(inside(0), Manager::Destination::SHEEP), 1);
    // The height is 0.5 + 2.6 = 3.1, just over the trigger's top at 3.
    EXPECT_EQ(manager->entry_at(inside(0) + Vec3(0, 2.6f, 0), Manager::Destination::WOLF), -1);   // above
    EXPECT_EQ(manager->entry_at(NOWHERE, Manager::Destination::WOLF), -1);
}

}  // namespace
}  // namespace woolbane::flow_test

namespace woolbane::level_test {
namespace {

TEST_F(LevelBuildFixture, TheLevelBuildMakesTheCheckpointsAndAGoalPerRecordWithTheLevelsId) {
    register_level_flow_objects();
    // The first record leaves out `joint` and `disable_earlier`, which are optional. The second
    // has a string for its triggers, while the third's empty list is well formed.
    const std::string two_entries = R"({"entries": [
        {"triggers": [{"min": [0, -100, 0], "max": [100, 0, 100]}], "wolf": [{"min": [0, 0, 0], "max": [10, 10, 10]}],
         "sheep": [], "yaw": 0},
        {"triggers": "not a list", "wolf": [], "sheep": [], "yaw": 0},
        {"triggers": [], "wolf": [], "sheep": [], "yaw": 512, "joint": true, "disable_earlier": true}]})";
    ImportedLevel* level = build_copy("lvl_t1", {{"checkpoints.json", two_entries}}, false);
    auto* manager = level->get_node_as<OriginalCheckpointManager>("Checkpoints");
    ASSERT_NE(manager, nullptr);
    // Must hold before the entries are indexed below. Dropping the second record moves the third
    // up to index 1, so an index counts the kept entries and not the records in the file.
    ASSERT_EQ(manager->entries.size(), 2u);   // the malformed record is dropped
    EXPECT_EQ(manager->entries[0].triggers.size(), 1u);
    EXPECT_TRUE(manager->entries[0].wolf.has_value());
    EXPECT_FALSE(manager->entries[0].sheep.has_value());
    EXPECT_TRUE(manager->entries[1].joint);
    EXPECT_TRUE(manager->entries[1].disable_earlier);
    EXPECT_EQ(manager->entries[1].yaw, 512.0);
    for (const char* name : {"Goal_5", "Goal_6"}) {
        auto* goal = level->get_node_as<OriginalLevelGoal>(name);
        ASSERT_NE(goal, nullptr) << name;
        // The build was asked for "lvl_t1", so the goal's id is not simply that name.
        EXPECT_EQ(goal->level_id, "lvl_01");
        EXPECT_FLOAT_EQ(goal->radius, 2.0f);
    }
    // Goal 5 stands at export (10, 0, 10): world (10, 0, -10), its box a metre each way.
    auto* goal = level->get_node_as<OriginalLevelGoal>("Goal_5");
    expect_near(goal->global_position(), {10.0f, 0.0f, -10.0f});
    // The z axis changes sign between export and world, so the lower corner has z = -10 - 1 = -11
    // and the upper one -9.
    expect_near(goal->bounds.lower, {9.0f, -1.0f, -11.0f});
    expect_near(goal->bounds.upper, {11.0f, 1.0f, -9.0f});
}

}  // namespace
}  // namespace woolbane::level_test
