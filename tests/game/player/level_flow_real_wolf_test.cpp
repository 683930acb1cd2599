// The level flow with the real wolf: a level won with a real sheep (the wolf walks into the goal with
// the sheep on its shoulders, the goal starts the level completion, and the completion has the wolf
// set the sheep down in front of it before it asks for the studio), and a checkpoint the wolf walks
// into and comes back to.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "actors/original_sheep.h"
#include "contracts/faded_scene_change.h"
#include "engine/io/user_data.h"
#include "flow/original_checkpoint_manager.h"
#include "flow/original_level_completion.h"
#include "flow/original_level_goal.h"
#include "player/original_item_actions.h"
#include "save/original_progress.h"
#include "save/save_files.h"
#include "wolf_fixture.h"

namespace wolf_test {
namespace {

using woolbane::FadedSceneChange;
using woolbane::OriginalItemActions;
using woolbane::OriginalLevelCompletion;
using woolbane::OriginalLevelGoal;
using woolbane::OriginalSheep;

// What the sheep looked like when the studio was asked for.
struct SheepAtStudio {
    bool carried = true;
    bool wolf_holds_it = true;
    Vec3 position{0.0f};
    std::string clip;
};

// The process-wide faded change: records the sheep as the studio is asked for; the level stays.
class StudioWatch : public Node, public FadedSceneChange {
public:
    StudioWatch() : Node(FadedSceneChange::NODE_NAME) {}
    bool change_scene(const std::string& path) override {
        paths.push_back(path);
        if (OriginalSheep* s = sheep.get())
            seen = SheepAtStudio{s->carried(), wolf && wolf->carried_sheep.get() == s, s->global_position(),
                                 s->idle_clip()};
        return true;
    }
    engine::WeakRef<OriginalSheep> sheep;
    TovikController* wolf = nullptr;
    std::vector<std::string> paths;
    std::optional<SheepAtStudio> seen;
};

class RealWolfLevelFlow : public WolfWorld {
protected:
    void SetUp() override {
        WolfWorld::SetUp();
        engine::UserData::set_root_for_tests(user_.path());
        woolbane::SaveFiles::reset_for_tests();
        woolbane::OriginalProgress::reset_for_tests();
        if (!tree.singleton(FadedSceneChange::NODE_NAME)) tree.add_singleton(std::make_unique<StudioWatch>());
        watch = static_cast<StudioWatch*>(tree.singleton(FadedSceneChange::NODE_NAME));
        add_floor();
    }
    void TearDown() override {
        woolbane::SaveFiles::reset_for_tests();
        woolbane::OriginalProgress::reset_for_tests();
        engine::UserData::set_root_for_tests("");
    }
    testing_support::TempDir user_;
    StudioWatch* watch = nullptr;
};

TEST_F(RealWolfLevelFlow, AWonLevelEndsWithTheSheepStandingInTheGoalBeforeTheStudioLoads) {
    const std::vector<std::pair<std::string, float>> carry = {
        {"sheep_lift", 0.5f}, {"sheep_lift_end", 0.3f}, {"sheep_drop", 0.5f}, {"sheep_drop_end", 0.3f},
        {"sheep_carry_idle", 1.0f}, {"sheep_carry_walk", 0.8f}};
    add_wolf(Vec3(0, 0.01f, 0), test_clips(0.3f, carry));
    auto made = std::make_unique<StagedCompanions>();
    StagedCompanions* staged = made.get();
    wolf->set_companions(std::move(made));
    companions = staged;
    staged->actions = wolf->add_new_child<OriginalItemActions>();
    staged->on_cancel = [staged] { staged->actions->cancel(); };
    steps(30);
    wolf->set_skeleton_yaw(0.0f);

    auto sheep_made = std::make_unique<OriginalSheep>();
    sheep_made->visual_scene = "assets/models/none/worn";
    auto* sheep = static_cast<OriginalSheep*>(scene->add_child(std::move(sheep_made)));
    sheep->set_position(Vec3(0, 0, 1.0f));
    steps(2);
    ASSERT_TRUE(sheep->interact(*wolf));
    steps(60);
    ASSERT_EQ(sheep->carried_by(), wolf);
    watch->sheep = sheep;
    watch->wolf = wolf;

    // The goal 4 m ahead (the camera looks down -z): its box 2 m across, from 0.5 m below to 2 m above its centre, radius 3 m.
    auto goal_made = std::make_unique<OriginalLevelGoal>();
    goal_made->definition = {{"res", 90}, {"pos", {0, 0, 4}}, {"box", {{"min", {-100, -200, -100}}, {"max", {100, 50, 100}}}},
                             {"radius", 3.0}};
    goal_made->level_id = "lvl_02";
    auto* goal = static_cast<OriginalLevelGoal*>(scene->add_child(std::move(goal_made)));
    ASSERT_NEAR(goal->global_position().z, -4.0f, 1e-4f);

    InputScript walk;
    walk.press(0, "move_forward").release(240, "move_forward");
    play(walk);
    int waited = 0;
    while (!goal->completed && waited < 240) {
        steps(1);
        ++waited;
    }
    ASSERT_TRUE(goal->completed) << "the wolf never reached the goal at z " << wolf->global_position().z;
    OriginalLevelCompletion* completion = goal->completion();
    ASSERT_NE(completion, nullptr);
    EXPECT_FALSE(completion->done()) << "the completion waits for the put-down";
    ASSERT_TRUE(sheep->goal_putdown_target.has_value()) << "the goal's put-down never started";
    const Vec3 spot = *sheep->goal_putdown_target;

    steps(90);
    EXPECT_TRUE(completion->done());
    EXPECT_TRUE(woolbane::OriginalProgress::is_completed("lvl_02"));
    ASSERT_EQ(watch->paths, std::vector<std::string>{woolbane::SaveFiles::STUDIO_SCENE});
    ASSERT_TRUE(watch->seen.has_value());
    EXPECT_FALSE(watch->seen->carried);
    EXPECT_FALSE(watch->seen->wolf_holds_it);
    EXPECT_EQ(watch->seen->clip, "stand1");
    EXPECT_LT(glm::length(watch->seen->position - spot), 0.01f);
    // The spot is the placement probe's, in front of the wolf and on the floor, inside the goal.
    EXPECT_GT(glm::dot(spot - wolf->global_position(), wolf->item_facing()), 0.5f);
    EXPECT_NEAR(spot.y, 0.0f, 0.05f);
    EXPECT_TRUE(goal->qualifies(spot, false));
    EXPECT_FALSE(sheep->is_shape_disabled(0));
    EXPECT_TRUE(wolf->cinematic_controls_locked());
}

TEST_F(RealWolfLevelFlow, TheWolfTakesACheckpointItWalksIntoAndComesBackThereFacingItsWay) {
    add_wolf(Vec3(0, 0.01f, 0));
    steps(10);
    // World box lower..upper as a raw box (centimetres, y down, z mirrored).
    auto raw = [](const Vec3& lower, const Vec3& upper) {
        auto cm = [](float v) { return std::lround(v * 100.0f); };
        return nlohmann::json{{"min", {cm(lower.x), cm(-upper.y), cm(-upper.z)}},
                              {"max", {cm(upper.x), cm(-lower.y), cm(-lower.z)}}};
    };
    // Ahead of the wolf: a trigger 4 m deep, the respawn box a metre across in its middle, facing a
    // quarter turn.
    const nlohmann::json entries = nlohmann::json::array({{{"triggers", {raw({-2, -1, -6}, {2, 3, -2})}},
                                                           {"wolf", {raw({-0.5f, 0, -4.5f}, {0.5f, 1, -3.5f})}},
                                                           {"sheep", nlohmann::json::array()},
                                                           {"joint", false},
                                                           {"yaw", 1024},
                                                           {"disable_earlier", false}}});
    auto made = std::make_unique<woolbane::OriginalCheckpointManager>();
    made->entries = woolbane::OriginalCheckpointManager::entries_from(entries);
    auto* manager = static_cast<woolbane::OriginalCheckpointManager*>(scene->add_child(std::move(made)));
    std::vector<int> reached;
    manager->checkpoint_reached.connect([&](int index) { reached.push_back(index); });

    InputScript walk;
    walk.press(0, "move_forward").release(40, "move_forward");
    play(walk);
    steps(40 + 150);   // in the trigger, then two quiet seconds
    ASSERT_LT(wolf->global_position().z, -2.0f);
    ASSERT_EQ(reached, std::vector<int>{0});
    ASSERT_TRUE(wolf->checkpoint_position.has_value());

    wolf->set_global_position(Vec3(10, 0.01f, 10));
    wolf->respawn_at_checkpoint();
    steps(2);
    const Vec3 back = wolf->global_position();
    EXPECT_NEAR(back.x, 0.0f, 0.05f);
    EXPECT_NEAR(back.z, -4.0f, 0.05f);
    EXPECT_NEAR(back.y, 0.0f, 0.05f);   // dropped onto the floor under the box's centre
    EXPECT_NEAR(wolf->skeleton_yaw(), -engine::PI / 2, 1e-3f);
}

}  // namespace
}  // namespace wolf_test
