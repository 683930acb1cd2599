// Platform queries with test overrides.
#include "engine/platform/platform.h"

#include <cstdlib>

namespace engine {
namespace {
// The one set of values behind the queries. A set override wins over the real value beside it.
struct State {
    bool headless = false;
    ScreenRect screen{0, 0, Platform::DEFAULT_SCREEN_WIDTH, Platform::DEFAULT_SCREEN_HEIGHT};
    PlatformOverrides overrides;
    std::function<bool()> touch_probe;
};
// Created on first use, so a call made during static initialisation elsewhere still finds it
// ready.
State& state() {
    static State s;
    return s;
}
}  // namespace

std::string Platform::os_name() {
    if (state().overrides.os_name) return *state().overrides.os_name;
#if defined(__ANDROID__)
    return "Android";
#elif defined(__EMSCRIPTEN__)
    return "Web";
#elif defined(_WIN32)
    return "Windows";
#elif defined(__APPLE__)
    return "macOS";
#else
    return "Linux";
#endif
}

bool Platform::is_mobile() {
    // Goes through os_name(), so overriding the name also changes this answer and, through it,
    // is_touch_screen().
    const std::string os = os_name();
    return os == "Android" || os == "iOS";
}

bool Platform::is_web() { return os_name() == "Web"; }

bool Platform::is_touch_screen() {
    if (state().overrides.touch_screen) return *state().overrides.touch_screen;
    if (is_mobile()) return true;
    // Calling an empty std::function throws, hence the test first. The probe is asked again on
    // each call, so its answer may change during the run.
    return state().touch_probe && state().touch_probe();
}

bool Platform::is_debug_build() {
    if (state().overrides.debug_build) return *state().overrides.debug_build;
#if defined(WOOLBANE_DEBUG_BUILD)
    return true;
#else
    return false;
#endif
}

bool Platform::is_editor() { return state().overrides.editor.value_or(false); }

// value_or tells an unset override from one set to false, so a test can force false on a headless
// run.
bool Platform::is_headless() { return state().overrides.headless.value_or(state().headless); }

bool Platform::has_display() {
    if (state().overrides.display) return *state().overrides.display;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as absent.
        if (value && *value) return true;
    }
    return false;
}

std::string Platform::engine_version() {
    if (state().overrides.engine_version) return *state().overrides.engine_version;
    return WOOLBANE_VERSION;
}

ScreenRect Platform::screen() { return state().overrides.screen.value_or(state().screen); }

ScreenRect Platform::safe_area() {
    // Without its own override, the safe area follows an overridden screen too.
    if (state().overrides.safe_area) return *state().overrides.safe_area;
    return screen();
}

void Platform::set_headless(bool on) { state().headless = on; }

void Platform::set_screen_size(int width, int height) {
    // A size with a zero or negative side is ignored and the last good one stays.
    if (width > 0 && height > 0) state().screen = ScreenRect{0, 0, width, height};
}

void Platform::set_touch_screen_probe(std::function<bool()> probe) { state().touch_probe = std::move(probe); }

// Replaces the whole set: fields left unset here lose any earlier override.
void Platform::override_for_tests(const PlatformOverrides& overrides) { state().overrides = overrides; }
void Platform::clear_overrides_for_tests() { state().overrides = PlatformOverrides{}; }

}  // namespace engine
