// A level won with the real wolf and a real sheep: the wolf walks into the goal with the sheep on its
// shoulders, the goal starts the level completion, and the completion has the wolf set the sheep down
// in front of it before it asks for the studio.
#include <optional>
#include <string>
#include <vector>

#include "actors/original_sheep.h"
#include "contracts/faded_scene_change.h"
#include "engine/io/user_data.h"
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

class StagedCompanions : public RecordingCompanions {
public:
    OriginalItemActions* item_actions() const override { return actions; }
    bool actions_busy() const override { return actions && actions->busy(); }
    OriginalItemActions* actions = nullptr;
};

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

class GoalPutDown : public WolfWorld {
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

TEST_F(GoalPutDown, AWonLevelEndsWithTheSheepStandingInTheGoalBeforeTheStudioLoads) {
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

}  // namespace
}  // namespace wolf_test
