// The goal and the level completion on a fixture level with a fake wolf and sheep: which sheep
// complete a goal, when the goal does not look, and what the completion records, saves and changes.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "engine/scene/world3d.h"
#include "level_flow_fixture.h"
#include "flow/original_level_completion.h"
#include "flow/original_level_goal.h"
#include "contracts/faded_scene_change.h"

namespace woolbane::flow_test {
namespace {

// The goal's centre is world (20, 0, -10); its box reaches 1 m across and from 0.5 m below to 2 m
// above the centre; its radius is 3 m.
const Vec3 CENTRE{20.0f, 0.0f, -10.0f};
json goal_record() {
    return {{"res", 90},
            {"pos", {CENTRE.x, CENTRE.y, -CENTRE.z}},
            {"box", raw_box({-1.0f, -0.5f, -1.0f}, {1.0f, 2.0f, 1.0f})},
            {"radius", 3.0}};
}

// The process-wide language menu's faded change, which only records where it was asked to go: the
// level stays the current scene, so the tests can look at it after the completion's frame.
class RecordingSceneChange : public Node, public FadedSceneChange {
public:
    RecordingSceneChange() : Node(FadedSceneChange::NODE_NAME) {}
    bool change_scene(const std::string& path) override {
        paths.push_back(path);
        return accepting;
    }
    bool accepting = true;   // false: refused, as while another change runs
    std::vector<std::string> paths;
};

class LevelGoalTest : public LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        if (!tree.singleton(FadedSceneChange::NODE_NAME)) tree.add_singleton(std::make_unique<RecordingSceneChange>());
        menu = static_cast<RecordingSceneChange*>(tree.singleton(FadedSceneChange::NODE_NAME));
        menu->paths.clear();
        menu->accepting = true;
    }
    bool returned_to_studio() const { return menu->paths == std::vector<std::string>{SaveFiles::STUDIO_SCENE}; }
    OriginalLevelGoal* add_goal(const char* name = "Goal_90") {
        auto made = std::make_unique<OriginalLevelGoal>();
        made->definition = goal_record();
        made->set_name(name);
        return static_cast<OriginalLevelGoal*>(level->add_child(std::move(made)));
    }
    OriginalLevelCompletion* completion() const {
        return level->get_node_as<OriginalLevelCompletion>(OriginalLevelCompletion::NODE_NAME);
    }
    RecordingSceneChange* menu = nullptr;
};

TEST_F(LevelGoalTest, QualifiesByHeightRangeRadiusAndWithTheBoxItsFaces) {
    OriginalLevelGoal* goal = add_goal();
    struct Case {
        const char* what;
        Vec3 offset;
        bool with_box, without_box;
    };
    const Case cases[] = {
        {"centre", {0, 0, 0}, true, true},
        {"on the box's top face", {0, 2.0f, 0}, true, true},
        {"on the box's bottom face", {0, -0.5f, 0}, true, true},
        {"on the box's corner", {1.0f, 0, 1.0f}, true, true},
        {"above the box", {0, 2.01f, 0}, false, false},
        {"below the box", {0, -0.51f, 0}, false, false},
        {"beside the box, within the radius", {2.5f, 0, 0}, false, true},
        {"on the radius", {3.0f, 1.0f, 0}, false, true},
        {"beyond the radius", {2.2f, 0, 2.2f}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(goal->qualifies(CENTRE + c.offset, true), c.with_box);
        EXPECT_EQ(goal->qualifies(CENTRE + c.offset, false), c.without_box);
    }
}

TEST_F(LevelGoalTest, TheWolfInTheBoxWithALivingSheepOfItsWorldCompletesTheLevel) {
    struct Case {
        const char* what;
        Vec3 wolf_offset;
        std::function<void(FlowSheep&, FlowWolf&, engine::Node3D& level)> arrange;
        bool completes;
    };
    const Case cases[] = {
        {"carried into the box", {0.5f, 0, 0.5f}, [](FlowSheep& s, FlowWolf& w, engine::Node3D&) { s.carrier = &w; }, true},
        {"free sheep within the radius, outside the box", {0, 0, 0},
         [](FlowSheep& s, FlowWolf&, engine::Node3D&) { s.set_global_position(CENTRE + Vec3(2.5f, 0, 0)); }, true},
        {"free sheep beyond the radius", {0, 0, 0},
         [](FlowSheep& s, FlowWolf&, engine::Node3D&) { s.set_global_position(CENTRE + Vec3(3.5f, 0, 0)); }, false},
        {"free sheep above the height range", {0, 0, 0},
         [](FlowSheep& s, FlowWolf&, engine::Node3D&) { s.set_global_position(CENTRE + Vec3(0, 3.0f, 0)); }, false},
        {"wolf beside the box, sheep in it", {2.5f, 0, 0},
         [](FlowSheep& s, FlowWolf&, engine::Node3D&) { s.set_global_position(CENTRE); }, false},
        {"dead sheep", {0, 0, 0},
         [](FlowSheep& s, FlowWolf&, engine::Node3D&) {
             s.set_global_position(CENTRE);
             s.lost = true;
         },
         false},
        {"sheep of another world", {0, 0, 0},
         [](FlowSheep& s, FlowWolf&, engine::Node3D& level) {
             auto* view = level.add_new_child<engine::Node3D>("View");
             view->set_own_world(std::make_unique<engine::World3D>());
             s.reparent(view);
             s.set_global_position(CENTRE);
         },
         false},
        {"wolf locked by a cinematic", {0, 0, 0},
         [](FlowSheep& s, FlowWolf& w, engine::Node3D&) {
             s.set_global_position(CENTRE);
             w.locked = true;
         },
         false},
        {"wolf locked by the tutorial", {0, 0, 0},
         [](FlowSheep& s, FlowWolf& w, engine::Node3D&) {
             s.set_global_position(CENTRE);
             w.tutorial_locked = true;
         },
         false},
        {"wolf fading in", {0, 0, 0},
         [](FlowSheep& s, FlowWolf& w, engine::Node3D&) {
             s.set_global_position(CENTRE);
             w.fade = 0.5f;
         },
         false},
        {"wolf falling into a pit", {0, 0, 0},
         [](FlowSheep& s, FlowWolf& w, engine::Node3D&) {
             s.set_global_position(CENTRE);
             w.state = WolfState::PIT_FALL;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        OriginalLevelGoal* goal = add_goal();
        FlowSheep* sheep = add_sheep({-40.0f, 0.0f, 0.0f});
        // Something else in the group that is no sheep is passed over.
        level->add_new_child<Node3D>("Decoy")->add_to_group("sheep_targets");
        wolf->set_global_position(CENTRE + c.wolf_offset);
        c.arrange(*sheep, *wolf, *level);
        step();
        EXPECT_EQ(goal->completed, c.completes);
        ASSERT_EQ(completion() != nullptr, c.completes);
        if (c.completes) {
            EXPECT_EQ(completion()->sheep(), sheep);
        }
    }
}

TEST_F(LevelGoalTest, AfterTheCompletionLocksTheWolfNoGoalTestsAnyMore) {
    OriginalLevelGoal* first = add_goal("Goal_1");
    OriginalLevelGoal* second = add_goal("Goal_2");
    add_sheep(CENTRE);
    wolf->set_global_position(CENTRE);
    step();
    EXPECT_TRUE(first->completed);
    EXPECT_FALSE(second->completed);   // the wolf's controls were locked before its turn
    EXPECT_TRUE(wolf->cinematic_controls_locked());
    step(3);
    EXPECT_FALSE(second->completed);
    int completions = 0;
    for (const auto& child : level->children()) completions += dynamic_cast<OriginalLevelCompletion*>(child.get()) != nullptr;
    EXPECT_EQ(completions, 1);
}

TEST_F(LevelGoalTest, TheCompletionRecordsSavesAndReturnsToTheStudio) {
    OriginalLevelGoal* goal = add_goal();
    goal->level_id = "lvl_03";
    FlowSheep* sheep = add_sheep(CENTRE + Vec3(1.5f, 0, 0));
    sheep->velocity = {1.0f, 0.0f, 2.0f};
    wolf->state = WolfState::WALK;
    wolf->set_global_position(CENTRE);
    step();
    OriginalLevelCompletion* done = completion();
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->done());
    EXPECT_FALSE(done->running());
    EXPECT_EQ(done->save_error(), 0);
    EXPECT_TRUE(OriginalProgress::is_completed("lvl_03"));
    // The wolf stands still and keeps its controls locked; its pickups are committed.
    EXPECT_EQ(wolf->state, WolfState::IDLE);
    EXPECT_EQ(wolf->interrupts, 1);
    EXPECT_TRUE(wolf->locked);
    EXPECT_EQ(wolf->inventory_commits, 1);
    // The sheep stops where it is, silent.
    EXPECT_EQ(sheep->velocity, Vec3(0.0f));
    EXPECT_EQ(sheep->voice_stops, 1);
    EXPECT_FALSE(sheep->is_physics_processing());
    // The autosave holds the completion: a studio record whose progress has the level done.
    const json autosave = SaveFiles::read_slot(SaveFiles::AUTO_SLOT);
    ASSERT_FALSE(autosave.empty());
    EXPECT_EQ(autosave["level"], "studio");
    EXPECT_EQ(autosave["progress"]["completed_levels"]["lvl_03"], true);
    EXPECT_EQ(SaveFiles::to_vector(autosave["checkpoint"]["position"]), Vec3(1.0f, 0.0f, -5.0f));
    EXPECT_FALSE(OriginalProgress::completion_unsaved);
    // At the end of that frame, the way back to the studio.
    EXPECT_TRUE(returned_to_studio());
}

TEST_F(LevelGoalTest, ACarriedSheepIsPutDownBeforeTheFinishAndOneThatCannotBeFinishesAtOnce) {
    for (bool accepts : {true, false}) {
        SCOPED_TRACE(accepts ? "accepted put-down" : "refused put-down");
        TearDown();
        SetUp();
        add_goal();
        FlowSheep* sheep = add_sheep({});
        sheep->carrier = wolf;
        sheep->accepts_put_down = accepts;
        wolf->set_global_position(CENTRE);
        step();
        OriginalLevelCompletion* running = completion();
        ASSERT_NE(running, nullptr);
        EXPECT_EQ(sheep->put_down_requests, 1);
        EXPECT_EQ(running->done(), !accepts);
        EXPECT_EQ(wolf->locked, !accepts);
        EXPECT_EQ(SaveFiles::read_slot(SaveFiles::AUTO_SLOT).empty(), accepts);
        EXPECT_EQ(returned_to_studio(), !accepts);
        if (!accepts) continue;
        step(5);   // the put-down takes its time; the level stays
        EXPECT_TRUE(running->running());
        EXPECT_TRUE(menu->paths.empty());
        sheep->put_down_done();
        EXPECT_TRUE(running->done());
        EXPECT_TRUE(wolf->locked);
        EXPECT_FALSE(SaveFiles::read_slot(SaveFiles::AUTO_SLOT).empty());
        step();
        EXPECT_TRUE(returned_to_studio());
    }
}

TEST_F(LevelGoalTest, AFailedAutosaveIsReportedAndTheStudioFollowsAllTheSame) {
    engine::LogCapture log;
    engine::CrashSafeFile::ScopedTestFault fault(engine::CrashSafeFile::TestFault::fsync_fails());
    auto* completion = level->add_new_child<OriginalLevelCompletion>();
    completion->begin("lvl_01", nullptr);
    EXPECT_TRUE(completion->done());
    EXPECT_EQ(completion->save_error(), error_code(SaveError::CANT_WRITE_TEMPORARY));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Level autosave failed: 3"));
    EXPECT_TRUE(OriginalProgress::is_completed("lvl_01"));
    step();
    EXPECT_TRUE(returned_to_studio());
}

TEST_F(LevelGoalTest, ASecondBeginDoesNothing) {
    auto* completion = level->add_new_child<OriginalLevelCompletion>();
    FlowSheep* sheep = add_sheep({});
    sheep->carrier = wolf;
    completion->begin("lvl_00", sheep);   // the tutorial's finish; the put-down is under way
    ASSERT_TRUE(completion->running());
    completion->begin("lvl_01", nullptr);
    EXPECT_EQ(wolf->interrupts, 1);
    sheep->put_down_done();
    ASSERT_TRUE(completion->done());
    completion->begin("lvl_02", nullptr);
    for (const char* id : {"lvl_01", "lvl_02"}) EXPECT_FALSE(OriginalProgress::is_completed(id)) << id;
    EXPECT_TRUE(OriginalProgress::is_completed("lvl_00"));
    EXPECT_EQ(sheep->put_down_requests, 1);
}

// A level won while another transition runs (the language overlay fading, say) is refused the
// studio at first; the completion asks each frame, paused or not, until the change is taken.
TEST_F(LevelGoalTest, ARefusedReturnToTheStudioIsAskedForEachFrameUntilTaken) {
    auto* completion = level->add_new_child<OriginalLevelCompletion>();
    menu->accepting = false;
    completion->begin("lvl_01", nullptr);
    step();
    const size_t refused = menu->paths.size();
    ASSERT_GE(refused, 1u);
    tree.set_paused(true);
    step(3);
    EXPECT_EQ(menu->paths.size(), refused + 3);
    menu->accepting = true;
    step();
    tree.set_paused(false);
    step(3);   // taken: no more asking
    EXPECT_EQ(menu->paths, std::vector<std::string>(refused + 4, SaveFiles::STUDIO_SCENE));
}

// Without the language menu the studio scene replaces the level at once, at the end of the frame.
TEST_F(LevelFlowTest, WithoutAFadedSceneChangeTheStudioFollowsAtTheEndOfTheFrame) {
    if (!engine::ClassRegistry::instance().has("Node3D"))
        engine::ClassRegistry::instance().register_type<Node3D>("Node3D");   // the fixture studio's type
    auto* completion = level->add_new_child<OriginalLevelCompletion>();
    completion->begin("lvl_01", nullptr);
    EXPECT_EQ(tree.current_scene(), level);
    step();
    ASSERT_NE(tree.current_scene(), nullptr);
    EXPECT_EQ(tree.current_scene()->name(), "Studio");
}

}  // namespace
}  // namespace woolbane::flow_test
