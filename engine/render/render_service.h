#pragma once
// RenderService: the tree-wide handle on the running renderer and the window size, set by the
// render module (headless runs get the null renderer), and the notice that a frame has been drawn.
#include <functional>

#include "engine/core/math.h"
#include "engine/scene/scene_tree.h"

namespace engine {

class Renderer;

class RenderService : public TreeService {
public:
    explicit RenderService(SceneTree&) {}
    Renderer* renderer() const { return renderer_; }
    glm::ivec2 window_size() const { return window_size_; }
    bool headless() const { return headless_; }

    void set_renderer(Renderer* r, bool headless) { renderer_ = r; headless_ = headless; }
    void set_window_size(glm::ivec2 s) { window_size_ = s; }

    // Full screen and windowed. Only a window that can change mode installs a switch (never a
    // headless run, nor a window drawn offscreen); without one nothing changes and the answer is false.
    using FullscreenSwitch = std::function<bool(bool on)>;
    using FullscreenQuery = std::function<bool()>;
    void set_fullscreen_switch(FullscreenSwitch change, FullscreenQuery query) {
        fullscreen_switch_ = std::move(change);
        fullscreen_query_ = std::move(query);
    }
    bool window_can_change() const { return static_cast<bool>(fullscreen_switch_); }
    bool fullscreen() const { return fullscreen_query_ && fullscreen_query_(); }
    // Switches full screen on or off; true when the window is now as asked.
    bool set_fullscreen(bool on) { return fullscreen_switch_ && fullscreen_switch_(on); }

    // Emitted once the renderer has finished a frame (views and screen layers); the frames of a
    // headless run, which go nowhere, count as well.
    Signal<> frame_drawn;
    uint64_t frames_drawn() const { return frames_drawn_; }
    void notify_frame_drawn() {
        ++frames_drawn_;
        frame_drawn.emit();
    }

private:
    Renderer* renderer_ = nullptr;
    glm::ivec2 window_size_{1280, 720};
    bool headless_ = true;
    FullscreenSwitch fullscreen_switch_;
    FullscreenQuery fullscreen_query_;
    uint64_t frames_drawn_ = 0;
};

}  // namespace engine
