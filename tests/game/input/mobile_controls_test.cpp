// The touch controls with the real wolf: counted keys, the sneak latch across menus, the stick in
// play and in menus, the camera drag, the loading screen and the suspending dialogs, releasing
// everything, switching on at the first touch, the synthetic device, and what is drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/canvas/screen_layers.h"
#include "engine/input/input_map.h"
#include "touch_fixture.h"

namespace touch_test {
namespace {

// Sends raw touches to MobileControls and reads the result from the key log, the input actions and
// the controls' own fingers, latch and layout. Buttons become synthetic key events counted per
// key; the stick sets action strengths in play and sends arrow keys in a menu. Which of the two
// holds depends on the context, GAME or MENU, and the tests run a step after changing it before
// they touch again. Positions come from the layout, with u() as the number of pixels in one layout
// unit.
TEST_F(TouchWorld, TwoFingersOnJumpGiveOnePressAndTheReleaseOnlyAfterBothLift) {
    ASSERT_EQ(controls->context(), MobileControls::GAME);
    EXPECT_TRUE(touch(0, at(TouchLayout::JUMP)));
    // About 22 pixels off the centre, still on the same button, so both fingers hold one key.
    EXPECT_TRUE(touch(1, at(TouchLayout::JUMP) + Vec2(20, -10)));
    EXPECT_EQ(log->presses(Key::Space), 1);
    // The count goes 1, 2, 1, 0 while the log gets one press at the first 1 and one release at 0;
    // the key stays down in between.
    EXPECT_EQ(controls->held_count(Key::Space), 2);
    EXPECT_TRUE(input().is_action_pressed("jump"));
    lift(0);
    EXPECT_EQ(log->releases(Key::Space), 0);
    EXPECT_TRUE(key_down(Key::Space));
    lift(1);
    EXPECT_EQ(log->releases(Key::Space), 1);
    EXPECT_FALSE(key_down(Key::Space));
    // A lifted finger lifted again releases nothing.
    lift(1);
    EXPECT_EQ(log->releases(Key::Space), 1);
    for (const KeyLog::Entry& e : log->entries) EXPECT_EQ(e.device, InputEvent::DEVICE_SYNTHETIC);
}

TEST_F(TouchWorld, SneakLatchesIsLetGoInAMenuAndPressedAgainOnTheWayBack) {
    touch(0, at(TouchLayout::SNEAK));
    lift(0);
    EXPECT_TRUE(controls->sneak_latched());
    EXPECT_TRUE(input().is_action_pressed("sneak"));
    steps(20);
    EXPECT_TRUE(input().is_action_pressed("sneak"));   // lifting the finger keeps it

    tree.set_paused(true);   // the pause menu opens
    steps(1);
    EXPECT_EQ(controls->context(), MobileControls::MENU);
    // The menu takes the key but not the latch. That difference is what lets the controls press
    // the key again on the way back.
    EXPECT_FALSE(key_down(Key::Ctrl));
    EXPECT_TRUE(controls->sneak_latched());
    // With no sneak button in the menu layout, the latch cannot be changed there by touch.
    EXPECT_EQ(controls->layout().button(TouchLayout::SNEAK), nullptr);

    tree.set_paused(false);
    steps(1);
    EXPECT_EQ(controls->context(), MobileControls::GAME);
    EXPECT_TRUE(key_down(Key::Ctrl));

    touch(0, at(TouchLayout::SNEAK));
    lift(0);
    EXPECT_FALSE(controls->sneak_latched());
    EXPECT_FALSE(key_down(Key::Ctrl));
    // Presses: the first tap and the return to play. Releases: the opening of the menu and the
    // second tap.
    EXPECT_EQ(log->presses(Key::Ctrl), 2);
    EXPECT_EQ(log->releases(Key::Ctrl), 2);
}

TEST_F(TouchWorld, InPlayTheStickPressesTheMovementActionsWithItsStrength) {
    struct Case {
        const char* name;
        Vec2 direction;
        float share;
        const char* action;
        float strength;   // 0: nothing pressed
    };
    // The strengths fit a dead zone of 0.15 stretched back to the full range: (0.3 - 0.15) / 0.85
    // = 0.176, while 0.1 stays inside it and gives 0. A share of 2 is held at 1. Up on the screen
    // is negative y and means forward.
    const Case cases[] = {
        {"thirty_percent_right", {1, 0}, 0.3f, "move_right", 0.176f},
        {"ten_percent_right", {1, 0}, 0.1f, "move_right", 0.0f},
        {"full_up_is_forward", {0, -1}, 1.0f, "move_forward", 1.0f},
        {"beyond_the_travel_left", {-1, 0}, 2.0f, "move_left", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(touch(0, stick()));
        drag(0, stick_at(c.direction, c.share));
        EXPECT_EQ(input().is_action_pressed(c.action), c.strength > 0.0f);
        EXPECT_NEAR(input().get_action_strength(c.action), c.strength, 0.001f);
        // The stick points along one axis in every row, so the three other directions must stay
        // silent.
        for (const char* other : {"move_left", "move_right", "move_forward", "move_backward"})
            if (std::string(other) != c.action) {
                EXPECT_FALSE(input().is_action_pressed(other)) << other;
            }
        lift(0);
        EXPECT_FALSE(input().is_action_pressed(c.action));
        EXPECT_EQ(controls->move_vector(), Vec2(0.0f));
    }
    EXPECT_TRUE(log->entries.empty());   // the stick sends no keys in play
}

TEST_F(TouchWorld, WithTheWheelOpenTheStickStepsLikeArrowKeys) {
    wolf->set_inventory_controls_locked(true);   // what the open wheel sets
    steps(1);
    ASSERT_EQ(controls->context(), MobileControls::MENU);
    touch(0, stick());
    drag(0, stick_at({1, 0}, 0.3f));
    // A push of 0.3 moves the wolf in play but is too small for a step in a menu.
    EXPECT_TRUE(log->entries.empty());
    drag(0, stick_at({1, 0}, 0.5f));
    drag(0, stick_at({1, 0}, 0.7f));
    // Going on from 0.5 to 0.7 adds nothing: one push is one press, however far it goes.
    EXPECT_EQ(log->entries, (std::vector<KeyLog::Entry>{{Key::Right, true, InputEvent::DEVICE_SYNTHETIC}}));
    // Both parts are off centre, but 0.6 upward beats 0.45 to the right, so the direction turns to
    // Up. Right is released before Up is pressed, so two arrows are never down together.
    drag(0, stick() + Vec2(0.45f, -0.6f) * TouchLayout::STICK_TRAVEL * u());
    EXPECT_EQ(log->entries, (std::vector<KeyLog::Entry>{{Key::Right, true, InputEvent::DEVICE_SYNTHETIC},
                                                        {Key::Right, false, InputEvent::DEVICE_SYNTHETIC},
                                                        {Key::Up, true, InputEvent::DEVICE_SYNTHETIC}}));
    lift(0);
    EXPECT_FALSE(key_down(Key::Up));
    EXPECT_EQ(log->releases(Key::Up), 1);
}

TEST_F(TouchWorld, TheRightHalfTurnsTheViewInPlayAndDoesNothingInAMenu) {
    const Vec2 open_ground(900, 400);   // right half, clear of every button
    // A button under this point would take the finger, and the camera would not turn for that
    // reason.
    ASSERT_EQ(controls->layout().hit(open_ground), nullptr);
    const float yaw = wolf->camera_pivot()->rotation().y;

    tree.set_paused(true);
    steps(1);
    touch(0, open_ground);
    drag(0, open_ground + Vec2(40, 0), Vec2(40, 0));
    // In a menu the finger is not even recorded, so it cannot become a camera finger later.
    EXPECT_TRUE(controls->fingers().empty());
    EXPECT_FLOAT_EQ(wolf->camera_pivot()->rotation().y, yaw);
    EXPECT_TRUE(log->entries.empty());
    lift(0);

    tree.set_paused(false);
    steps(1);
    touch(0, open_ground);
    drag(0, open_ground + Vec2(40, 0), Vec2(40, 0));
    // Dragging to the right lowers the yaw. Dividing by u() counts the 40 pixels in layout units,
    // so the same share of the screen turns the view equally far in a larger window.
    EXPECT_NEAR(wolf->camera_pivot()->rotation().y, yaw - 40.0f / u() * wolf->mouse_sensitivity, 1e-5f);
    // A second finger on the right half does not take the camera from the first.
    touch(1, open_ground + Vec2(100, 50));
    drag(1, open_ground + Vec2(140, 50), Vec2(40, 0));
    // The same value as before: the second finger's 40 pixels added nothing.
    EXPECT_NEAR(wolf->camera_pivot()->rotation().y, yaw - 40.0f / u() * wolf->mouse_sensitivity, 1e-5f);
    EXPECT_TRUE(log->entries.empty());
}

TEST_F(TouchWorld, WhileALevelLoadsATouchContinuesAndPressesNothing) {
    auto* loading = static_cast<FakeLoading*>(tree.add_singleton(std::make_unique<FakeLoading>()));
    // A target that is not empty is what marks a level as loading; clearing it further down gives
    // play back.
    loading->target_path = "scenes/levels/Level01";
    steps(1);
    EXPECT_EQ(controls->context(), MobileControls::MENU);
    // The touch is on the action button on purpose: it counts as taken and goes to the loading
    // screen, and no key is sent.
    EXPECT_TRUE(touch(0, at(TouchLayout::ACTION)));
    EXPECT_EQ(loading->continues, 1);
    EXPECT_TRUE(log->entries.empty());
    EXPECT_TRUE(controls->fingers().empty());
    lift(0);
    EXPECT_TRUE(log->entries.empty());
    loading->target_path.clear();
    steps(1);
    EXPECT_EQ(controls->context(), MobileControls::GAME);
}

TEST_F(TouchWorld, WhileADialogSuspendsThemTouchesPassUntouchedAndNothingIsDrawn) {
    // Being in the group is enough, whatever the node is. No step runs before the touch, so the
    // group is looked up when the touch comes. The false result leaves the event to others.
    scene->add_new_child<Node>("Gate")->add_to_group(MobileControls::SUSPENDING_GROUP);
    EXPECT_FALSE(touch(0, at(TouchLayout::JUMP)));
    EXPECT_TRUE(log->entries.empty());
    EXPECT_TRUE(controls->fingers().empty());
    int drawn = 0;
    Canvas canvas;
    tree.service<ScreenLayers>().draw(Vec2(1280, 720), canvas, [&](int layer, const std::string&, Canvas& c) {
        // Other layers may draw as well, so only commands on the controls' own layer are counted.
        if (layer == MobileControls::LAYER) drawn += int(c.commands().size());
    });
    EXPECT_EQ(drawn, 0);
}

TEST_F(TouchWorld, EverythingIsLetGoOnFocusLossSystemPauseReleaseAllAndSceneChange) {
    struct Case {
        const char* name;
        std::function<void()> trigger;
    };
    const Case cases[] = {
        {"focus_lost", [this] { input().notify_focus(false); }},
        {"system_pause", [this] { input().notify_app_paused(true); }},
        {"release_all", [this] { controls->release_all(); }},
        // Last: the wolf goes with its scene (the key log moves to the next one).
        {"scene_change", [this] {
             auto next = std::make_unique<Node3D>("Elsewhere");
             // Moves the log out of the old scene before that scene goes, since the checks after
             // the trigger still read it.
             log->reparent(next.get());
             tree.set_current_scene(std::move(next));
             steps(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first row took the focus away; it is given back before new touches.
        input().notify_focus(true);
        // Three different holds at once: a counted key, an action strength and a latch.
        touch(0, at(TouchLayout::JUMP));
        touch(1, stick());
        drag(1, stick_at({1, 0}, 0.8f));
        touch(2, at(TouchLayout::SNEAK));
        ASSERT_TRUE(key_down(Key::Space));
        ASSERT_TRUE(key_down(Key::Ctrl));
        ASSERT_TRUE(input().is_action_pressed("move_right"));
        c.trigger();
        EXPECT_FALSE(key_down(Key::Space));
        EXPECT_FALSE(key_down(Key::Ctrl));
        EXPECT_FALSE(input().is_action_pressed("move_right"));
        // Unlike a menu, these events drop the latch too, so sneaking does not come back by
        // itself.
        EXPECT_FALSE(controls->sneak_latched());
        EXPECT_TRUE(controls->fingers().empty());
        EXPECT_EQ(controls->held_count(Key::Space), 0);
        // The fingers' later lifts send nothing more.
        const size_t sent = log->entries.size();
        lift(0);
        lift(1);
        lift(2);
        EXPECT_EQ(log->entries.size(), sent);
    }
}

TEST_F(TouchWorld, AContextChangeLetsGoOfThePlayKeysAndForgetsTheStick) {
    touch(0, at(TouchLayout::JUMP));
    touch(1, stick());
    drag(1, stick_at({0, -1}, 1.0f));
    wolf->set_cinematic_controls_locked(true);
    steps(1);
    EXPECT_EQ(controls->context(), MobileControls::MENU);
    // The key goes up at the change of context although the finger is still on the glass.
    EXPECT_FALSE(key_down(Key::Space));
    EXPECT_FALSE(input().is_action_pressed("move_forward"));
    EXPECT_EQ(controls->fingers().count(1), 0u);
    // The stick's finger no longer moves anything, and the jump finger's lift sends no second release.
    drag(1, stick_at({1, 0}, 1.0f));
    // A full push to the right would press this arrow in a menu if the stick still had its finger.
    EXPECT_FALSE(key_down(Key::Right));
    lift(0);
    // Still one: the release was sent at the change of context.
    EXPECT_EQ(log->releases(Key::Space), 1);
}

TEST_F(TouchWorld, AFirstTouchSwitchesTheControlsOn) {
    controls->set_enabled(false);
    steps(1);
    EXPECT_FALSE(controls->enabled());
    // The third argument says whether the finger goes down; a lift alone leaves the controls off.
    EXPECT_FALSE(touch(3, Vec2(5, 5), false));   // a lift does not
    EXPECT_FALSE(controls->enabled());
    touch(3, Vec2(5, 5));
    EXPECT_TRUE(controls->enabled());
    EXPECT_TRUE(input().mouse_emulates_touch());   // no touch screen here: the mouse is a finger
}

TEST_F(TouchWorld, SyntheticKeysComeFromTheDeviceAnItemBindingNames) {
    InputEventKey bound;
    bound.physical = Key::Space;
    // The same key as jump but bound to device 2. The button's key has to carry that device, or an
    // item bound to it would not answer.
    bound.device = 2;
    ASSERT_TRUE(InputMap::get().action_add_event("use_item", bound));
    touch(0, at(TouchLayout::JUMP));
    lift(0);
    // The input map is shared, so the defaults come back before the assertion below, which could
    // otherwise end the test with the extra binding left in.
    InputMap::get().load_defaults();
    ASSERT_EQ(log->entries.size(), 2u);
    EXPECT_EQ(log->entries[0].device, 2);
    EXPECT_EQ(log->entries[1].device, 2);
}

TEST_F(TouchWorld, TheDrawingScalesWithTheUnitAndHighlightsHeldButtons) {
    tree.service<RenderService>().set_window_size({2560, 1080});
    steps(1);
    // 1080 / 720 is 1.5 and 2560 / 1280 is 2: the smaller ratio sets the unit.
    ASSERT_FLOAT_EQ(u(), 1.5f);
    touch(0, at(TouchLayout::JUMP));
    std::vector<CanvasCommand> drawn;
    Canvas canvas;
    tree.service<ScreenLayers>().draw(Vec2(2560, 1080), canvas, [&](int layer, const std::string&, Canvas& c) {
        if (layer == MobileControls::LAYER) drawn = c.commands();
    });
    int discs = 0, stick_discs = 0;
    // Both start out equal, so the last check fails if neither disc is found.
    Color jump_disc(0.0f), pause_disc(0.0f);
    for (const CanvasCommand& c : drawn) {
        if (c.kind != CanvasCommand::Kind::Circle) continue;
        // The radius tells the discs apart: 44 units are 66 pixels for a button, 100 units are 150
        // for the stick.
        if (std::abs(c.radius - 44.0f * 1.5f) < 1e-3f) {
            ++discs;
            if (glm::distance(c.rect.center(), at(TouchLayout::JUMP)) < 1.0f) jump_disc = c.color;
            if (glm::distance(c.rect.center(), at(TouchLayout::PAUSE)) < 1.0f) pause_disc = c.color;
        }
        if (std::abs(c.radius - 100.0f * 1.5f) < 1e-3f) ++stick_discs;
    }
    EXPECT_EQ(discs, 8);   // pause, language, inventory, help, action, jump, run, sneak
    EXPECT_EQ(stick_discs, 1);
    // The finger holds only jump, so pause shows the colour of a button at rest.
    EXPECT_NE(jump_disc, pause_disc);
}

}  // namespace
}  // namespace touch_test
