// The platform's key binding and key labels: the web build sneaks with C, bound when the wolf is
// attached; elsewhere the bindings stay as they are.
#include <gtest/gtest.h>

#include "engine/input/input_map.h"
#include "engine/platform/platform.h"
#include "game/player/wolf_fixture.h"
#include "player/platform_controls.h"

namespace woolbane {
namespace {

// Pretends to run on another operating system and checks which key sneak ends up bound to. on()
// sets the pretended name and has to come before add_wolf() or configure(), because the binding is
// chosen when those run. The override and the input map are both shared by the whole process, so
// TearDown clears the one and reloads the defaults of the other; otherwise a sneak moved to C
// would carry over into the next test.
class PlatformControlsTest : public wolf_test::WolfWorld {
protected:
    void TearDown() override {
        engine::Platform::clear_overrides_for_tests();
        engine::InputMap::get().load_defaults();
    }
    void on(const char* os) {
        engine::PlatformOverrides o;
        o.os_name = os;
        engine::Platform::override_for_tests(o);
    }
};

TEST_F(PlatformControlsTest, KeyLabelsNameTheFirstBoundKey) {
    EXPECT_EQ(PlatformControls::key_label("sneak"), "Ctrl");
    EXPECT_EQ(PlatformControls::key_label("jump"), "Space");
    EXPECT_EQ(PlatformControls::key_label("move_forward"), "W");
    EXPECT_EQ(PlatformControls::key_label("no_such_action"), "");
}

TEST_F(PlatformControlsTest, AWolfAttachedOnTheWebSneaksWithCAlone) {
    on("Web");
    add_floor();
    add_wolf();
    EXPECT_EQ(PlatformControls::key_label("sneak"), "C");
    ASSERT_EQ(engine::InputMap::get().action_events("sneak").size(), 1u);
    // Configured twice, still one binding.
    PlatformControls::configure();
    EXPECT_EQ(engine::InputMap::get().action_events("sneak").size(), 1u);
    engine::InputEventKey c(engine::Key::C, true);
    // With the keycode cleared, only the physical key is left to match, so the press reaches sneak
    // only if the binding is on the physical key.
    c.keycode = engine::Key::None;
    input().parse_input_event(c);
    EXPECT_TRUE(input().is_action_pressed("sneak"));
}

TEST_F(PlatformControlsTest, ElsewhereTheBindingsStay) {
    for (const char* os : {"Linux", "Windows", "Android"}) {
        SCOPED_TRACE(os);
        on(os);
        const size_t before = engine::InputMap::get().action_events("sneak").size();
        PlatformControls::configure();
        EXPECT_EQ(engine::InputMap::get().action_events("sneak").size(), before);
        EXPECT_EQ(PlatformControls::key_label("sneak"), "Ctrl");
    }
}

}  // namespace
}  // namespace woolbane
