#pragma once
// RenderService: the tree-wide handle on the running renderer and the window size, set by the
// render module (headless runs get the null renderer), and the notice that a frame has been drawn.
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
    uint64_t frames_drawn_ = 0;
};

}  // namespace engine
