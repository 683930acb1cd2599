// Action state and the two latches: a press is seen by exactly one physics step and one frame update.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.h"
#include "engine/input/input_map.h"
#include "engine/scene/scene_tree.h"
#include "input_test_nodes.h"

using namespace engine;
using input_test::LatchProbe;

namespace {

class InputLatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        InputMap::get().load_defaults();
        input = &tree.service<Input>();
        probe = tree.root()->add_new_child<LatchProbe>("jump");
    }
    void key(Key k, bool pressed, bool echo = false) {
        InputEventKey e(k, pressed, echo);
        input->parse_input_event(e);
    }
    SceneTree tree;
    Input* input = nullptr;
    LatchProbe* probe = nullptr;
};

TEST_F(InputLatchTest, PressBetweenStepsIsSeenByExactlyOneStepAndOneFrame) {
    tree.run_frames(2);
    key(Key::Space, true);
    EXPECT_TRUE(input->is_action_pressed("jump"));
    tree.run_frames(5);   // held through all of them
    EXPECT_EQ(probe->step_presses, 1);
    EXPECT_EQ(probe->frame_presses, 1);
    key(Key::Space, false);
    tree.run_frames(3);
    EXPECT_EQ(probe->step_releases, 1);
    EXPECT_EQ(probe->frame_releases, 1);
    EXPECT_FALSE(input->is_action_pressed("jump"));
}

TEST_F(InputLatchTest, TapWithinOneFrameIsStillSeenOnce) {
    key(Key::Space, true);
    key(Key::Space, false);
    EXPECT_FALSE(input->is_action_pressed("jump"));
    tree.run_frames(3);
    EXPECT_EQ(probe->step_presses, 1);
    EXPECT_EQ(probe->step_releases, 1);
    EXPECT_EQ(probe->frame_presses, 1);
    EXPECT_EQ(probe->frame_releases, 1);
}

TEST_F(InputLatchTest, AForgottenPressIsNotSeenButStaysHeldAndItsReleaseIsKept) {
    tree.run_frames(1);
    key(Key::Space, true);
    input->forget_pending_presses();
    tree.run_frames(3);
    EXPECT_EQ(probe->step_presses, 0);
    EXPECT_EQ(probe->frame_presses, 0);
    EXPECT_TRUE(input->is_action_pressed("jump"));
    key(Key::Space, false);
    tree.run_frames(1);
    EXPECT_EQ(probe->step_releases, 1);
    // The next press counts again.
    key(Key::Space, true);
    tree.run_frames(1);
    EXPECT_EQ(probe->step_presses, 1);
    EXPECT_EQ(probe->frame_presses, 1);
}

TEST_F(InputLatchTest, FramesWithoutOrWithSeveralStepsKeepTheStepLatch) {
    tree.set_fixed_step(false);
    tree.advance(0.001);   // too short for a physics step
    key(Key::Space, true);
    tree.advance(0.001);   // a frame sees it, no step yet
    EXPECT_EQ(probe->frame_presses, 1);
    EXPECT_EQ(probe->step_presses, 0);
    tree.advance(3.5 * SceneTree::PHYSICS_DELTA);   // several steps in one frame: only the first sees it
    EXPECT_GE(tree.physics_step_count(), 2u);
    EXPECT_EQ(probe->step_presses, 1);
    EXPECT_EQ(probe->frame_presses, 1);
}

TEST_F(InputLatchTest, PressMadeDuringAStepReachesTheNextStep) {
    struct Presser : Node {
        Presser() : Node("Presser") { set_physics_process_priority(-10); }
        int step = 0;
        void physics_process(double) override {
            if (++step == 2) tree()->service<Input>().action_press("jump");
        }
    };
    tree.root()->add_new_child<Presser>();
    tree.run_frames(2);
    EXPECT_EQ(probe->step_presses, 0);   // made during step 2: the probe runs later in that step but not yet
    tree.run_frames(2);
    EXPECT_EQ(probe->step_presses, 1);
}

TEST_F(InputLatchTest, EchoesAndSecondBindingsDoNotPressAgain) {
    key(Key::Space, true);
    key(Key::Space, true, /*echo=*/true);
    tree.run_frames(1);
    key(Key::Space, true, true);
    tree.run_frames(1);
    EXPECT_EQ(probe->step_presses, 1);

    // W and Up both drive move_forward: letting go of one keeps the action held.
    key(Key::W, true);
    key(Key::Up, true);
    key(Key::W, false);
    EXPECT_TRUE(input->is_action_pressed("move_forward"));
    key(Key::Up, false);
    EXPECT_FALSE(input->is_action_pressed("move_forward"));
}

TEST_F(InputLatchTest, ActionPressStrengthAndRelease) {
    input->action_press("move_right", 0.25f);
    input->action_press("move_right", 0.5f);   // only the strength changes
    EXPECT_FLOAT_EQ(input->get_action_strength("move_right"), 0.5f);
    input->action_press("move_forward", 1.0f);
    const Vec2 v = input->get_vector("move_left", "move_right", "move_forward", "move_backward");
    EXPECT_FLOAT_EQ(v.x, 0.5f / std::sqrt(1.25f));
    EXPECT_FLOAT_EQ(v.y, -1.0f / std::sqrt(1.25f));

    // Releasing by name undoes the synthetic press only: a held key keeps its action.
    key(Key::D, true);
    input->action_release("move_right");
    EXPECT_TRUE(input->is_action_pressed("move_right"));
    EXPECT_FLOAT_EQ(input->get_action_strength("move_right"), 1.0f);
    tree.run_frames(1);
    input->release_all();
    EXPECT_FALSE(input->is_action_pressed("move_right"));
    EXPECT_FALSE(input->is_physical_key_pressed(Key::D));
}

TEST_F(InputLatchTest, MouseMotionIsSummedPerStep) {
    InputEventMouseMotion a(Vec2(3, -1)), b(Vec2(2, 4));
    input->parse_input_event(a);
    input->parse_input_event(b);
    tree.run_frames(2);
    ASSERT_EQ(probe->step_motion.size(), 2u);
    EXPECT_EQ(probe->step_motion[0], Vec2(5, 3));
    EXPECT_EQ(probe->step_motion[1], Vec2(0, 0));
}

TEST_F(InputLatchTest, MouseModeAndFocusNotifications) {
    MouseMode applied = MouseMode::Visible;
    input->mouse_mode_backend = [&](MouseMode m) { applied = m; };
    input->set_mouse_mode(MouseMode::Captured);
    EXPECT_EQ(input->mouse_mode(), MouseMode::Captured);
    EXPECT_EQ(applied, MouseMode::Captured);

    std::vector<bool> focus;
    input->focus_changed.connect([&](bool f) { focus.push_back(f); });
    input->notify_focus(false);
    input->notify_focus(false);   // no change, no signal
    input->notify_focus(true);
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
}

}  // namespace
