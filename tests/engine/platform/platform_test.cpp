// The platform queries and the game's own command-line arguments.
#include <gtest/gtest.h>

#include "engine/platform/platform.h"
#include "engine/platform/user_args.h"

using namespace engine;

TEST(UserArgs, FlagsAndValues) {
    UserArgs::set({"--touch-controls", "--updates-test-config=tests/updates.json", "extra"});
    EXPECT_TRUE(UserArgs::touch_controls());
    EXPECT_FALSE(UserArgs::enable_updates());
    EXPECT_EQ(UserArgs::updates_test_config(), "tests/updates.json");
    EXPECT_TRUE(UserArgs::has("extra"));
    EXPECT_TRUE(UserArgs::is_user_flag("--enable-updates"));
    EXPECT_FALSE(UserArgs::is_user_flag("--updates-test-config"));   // needs "=<path>"
    UserArgs::set({});
    EXPECT_FALSE(UserArgs::updates_test_config());
}

TEST(Platform, QueriesCanBeOverriddenInTests) {
    EXPECT_EQ(Platform::os_name(), "Linux");
    EXPECT_EQ(Platform::engine_version(), WOOLBANE_VERSION);
    PlatformOverrides o;
    o.os_name = "Android";
    o.touch_screen = true;
    o.headless = true;
    o.safe_area = ScreenRect{0, 40, 1280, 640};
    Platform::override_for_tests(o);
    EXPECT_EQ(Platform::os_name(), "Android");
    EXPECT_TRUE(Platform::is_touch_screen());
    EXPECT_TRUE(Platform::is_headless());
    EXPECT_EQ(Platform::safe_area(), (ScreenRect{0, 40, 1280, 640}));
    EXPECT_EQ(Platform::screen().width, Platform::DEFAULT_SCREEN_WIDTH);
    Platform::clear_overrides_for_tests();
    EXPECT_EQ(Platform::os_name(), "Linux");
    EXPECT_FALSE(Platform::is_editor());
}
