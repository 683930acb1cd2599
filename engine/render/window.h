#pragma once
// Window: the SDL window with its OpenGL 3.3 core context (also under SDL_VIDEODRIVER=offscreen).
// Never created in headless runs.
#include <memory>
#include <string>

#include "engine/core/math.h"

namespace engine {

class Window {
public:
    // nullptr (with a warning naming SDL's error) when no window or 3.3 core context can be made.
    static std::unique_ptr<Window> create(const std::string& title, int width, int height, bool vsync = true);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    glm::ivec2 drawable_size() const;
    // False while the window is minimised or hidden.
    bool visible() const;
    // True when a swap waits for the display's next refresh (vertical sync is on and the display
    // has it); false when a swap shows the picture as soon as it is drawn.
    bool paces_swaps() const;
    void swap();
    // Pumps OS events; true once the user asked to close. Other events stay queued for input.
    bool quit_requested();
    // Whether the window can switch between full screen and windowed: false for a video driver that
    // draws into memory only (SDL's "offscreen" and "dummy").
    bool can_change_mode() const;
    bool fullscreen() const;
    // Full screen on the desktop's resolution, or back to the window; false when it did not change.
    bool set_fullscreen(bool on);
    // The context current on the calling thread; release_current leaves it current on none, so
    // that another thread can take it.
    void make_current();
    void release_current();

private:
    Window() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
