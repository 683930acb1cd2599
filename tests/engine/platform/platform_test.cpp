// The platform queries and the game's own command-line arguments.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <optional>

#include "engine/platform/platform.h"
#include "engine/platform/user_args.h"

using namespace engine;

// Checks the command-line flags and the platform queries, both of which keep their state in
// statics shared by the whole process. Each test sets up arguments, overrides, a probe, a screen
// size or environment variables, asks the queries, and then puts the state back for the tests that
// follow. The checks are all EXPECT, so a failing one still reaches the lines that restore the
// state.
TEST(UserArgs, FlagsAndValues) {
    UserArgs::set({"--touch-controls", "--updates-test-config=tests/updates.json", "extra"});
    EXPECT_TRUE(UserArgs::touch_controls());
    EXPECT_FALSE(UserArgs::enable_updates());
    EXPECT_EQ(UserArgs::updates_test_config(), "tests/updates.json");
    EXPECT_TRUE(UserArgs::has("extra"));
    // This asks whether a name is a known flag, not whether it was passed: the flag is absent from
    // the arguments above.
    EXPECT_TRUE(UserArgs::is_user_flag("--enable-updates"));
    EXPECT_FALSE(UserArgs::is_user_flag("--updates-test-config"));   // needs "=<path>"
    // `set` replaces the whole list, so an empty one clears the earlier flags, and the config path
    // becomes an empty optional.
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
    // Only the fields filled in `o` are replaced. The screen size is not among them and keeps its
    // default, even though the safe area is overridden.
    EXPECT_EQ(Platform::screen().width, Platform::DEFAULT_SCREEN_WIDTH);
    Platform::clear_overrides_for_tests();
    EXPECT_EQ(Platform::os_name(), "Linux");
    EXPECT_FALSE(Platform::is_editor());
}

TEST(Platform, ADisplayIsNamedByTheEnvironmentOrAVideoDriver) {
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    std::vector<std::optional<std::string>> saved;
    for (const char* name : names) {
        const char* v = std::getenv(name);
        // The text is copied because changing the environment may invalidate the pointer from
        // `getenv`. `nullopt` keeps an unset variable apart from an empty one, so each can be
        // restored exactly.
        saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
    }
    struct Case {
        const char* display;
        const char* wayland;
        const char* driver;
        bool expected;
    };
    // An empty value counts as not set, and one named variable is enough, even a video driver
    // alone.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, false}, {"", "", "", false},        {":0", nullptr, nullptr, true},
        {nullptr, "wayland-0", nullptr, true}, {nullptr, nullptr, "offscreen", true},
    };
    for (const Case& c : cases) {
        // The order must match `names`, since the loop pairs them by index. A null pointer means
        // unset, while "" sets an empty value.
        const char* values[] = {c.display, c.wayland, c.driver};
        for (size_t i = 0; i < std::size(names); ++i) {
            if (values[i]) setenv(names[i], values[i], 1);
            else unsetenv(names[i]);
        }
        EXPECT_EQ(Platform::has_display(), c.expected) << (c.display ? c.display : "-") << " " << (c.driver ? c.driver : "-");
    }
    for (size_t i = 0; i < std::size(names); ++i) {
        if (saved[i]) setenv(names[i], saved[i]->c_str(), 1);
        else unsetenv(names[i]);
    }
    PlatformOverrides o;
    o.display = false;
    Platform::override_for_tests(o);
    // The override answers first, whatever the restored environment says.
    EXPECT_FALSE(Platform::has_display());
    Platform::clear_overrides_for_tests();
}

TEST(Platform, PhonesHaveATouchScreenAndTheDesktopAsksItsProbe) {
    struct Case {
        const char* os;
        bool probe_answer;
        bool mobile;
        bool web;
        bool touch;
    };
    // The phone rows have a probe that answers no and still expect a touch screen, so there the
    // system's name decides. On Linux the result follows the probe.
    const Case cases[] = {
        {"Linux", false, false, false, false}, {"Linux", true, false, false, true}, {"Android", false, true, false, true},
        {"iOS", false, true, false, true},     {"Web", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.os) + (c.probe_answer ? " with a touch device" : ""));
        PlatformOverrides o;
        o.os_name = c.os;
        Platform::override_for_tests(o);
        // The answer is captured by value because the probe stays installed after this round of
        // the loop.
        Platform::set_touch_screen_probe([answer = c.probe_answer] { return answer; });
        EXPECT_EQ(Platform::is_mobile(), c.mobile);
        EXPECT_EQ(Platform::is_web(), c.web);
        EXPECT_EQ(Platform::is_touch_screen(), c.touch);
    }
    // A test's answer wins over the probe; without a probe there is no touch screen.
    PlatformOverrides o;
    o.touch_screen = false;
    Platform::override_for_tests(o);
    EXPECT_FALSE(Platform::is_touch_screen());
    Platform::clear_overrides_for_tests();
    Platform::set_touch_screen_probe(nullptr);
    EXPECT_FALSE(Platform::is_touch_screen());
}

TEST(Platform, TheScreenSizeIsWhatTheWindowReports) {
    Platform::set_screen_size(2560, 1080);
    EXPECT_EQ(Platform::screen(), (ScreenRect{0, 0, 2560, 1080}));
    // Without an override the safe area is the whole screen.
    EXPECT_EQ(Platform::safe_area(), (ScreenRect{0, 0, 2560, 1080}));
    Platform::set_screen_size(0, 0);   // a minimised window keeps the last size
    EXPECT_EQ(Platform::screen().width, 2560);
    // The size is static, and the override test above expects the default width, so leaving 2560
    // here would break it if the tests ran in another order.
    Platform::set_screen_size(Platform::DEFAULT_SCREEN_WIDTH, Platform::DEFAULT_SCREEN_HEIGHT);
}
