#pragma once
// Platform: queries about the running platform (operating system, touch screen, debug build,
// headless run, display, engine version, screen size and safe area). Tests override any of them.
#include <functional>
#include <optional>
#include <string>

namespace engine {

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenRect&) const = default;
};

struct PlatformOverrides {
    std::optional<std::string> os_name;
    std::optional<bool> touch_screen;
    std::optional<bool> debug_build;
    std::optional<bool> editor;
    std::optional<bool> headless;
    std::optional<bool> display;
    std::optional<std::string> engine_version;
    std::optional<ScreenRect> screen;
    std::optional<ScreenRect> safe_area;
};

class Platform {
public:
    static constexpr int DEFAULT_SCREEN_WIDTH = 1280;
    static constexpr int DEFAULT_SCREEN_HEIGHT = 720;

    // "Linux", "Windows", "Android", "iOS", "Web" or "macOS".
    static std::string os_name();
    // Android or iOS.
    static bool is_mobile();
    static bool is_web();
    // Whether a touch screen is available: the probe the input module installs (SDL's touch devices)
    // answers on the desktop; a phone always has one.
    static bool is_touch_screen();
    static bool is_debug_build();
    // Whether the game runs inside an editor (never for this build; tests may say otherwise).
    static bool is_editor();
    static bool is_headless();
    // Whether a window can be shown: a display server is named in the environment (DISPLAY,
    // WAYLAND_DISPLAY), or a video driver was asked for by name (SDL_VIDEODRIVER, e.g. "offscreen").
    static bool has_display();
    static std::string engine_version();
    // The window (or screen) in pixels; the window module reports it once it opens.
    static ScreenRect screen();
    // The part of the screen free of notches and rounded corners; the whole screen on the desktop.
    static ScreenRect safe_area();

    static void set_headless(bool on);
    // The window module reports the drawing area's size in pixels whenever it may have changed.
    static void set_screen_size(int width, int height);
    // The platform layer's answer to "is there a touch screen"; an empty function answers no.
    static void set_touch_screen_probe(std::function<bool()> probe);

    // Tests: each field that is set replaces the real answer until cleared.
    static void override_for_tests(const PlatformOverrides& overrides);
    static void clear_overrides_for_tests();
};

}  // namespace engine
