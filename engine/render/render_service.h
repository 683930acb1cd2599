#pragma once
// RenderService: the tree-wide handle on the running renderer and the window size, set by the
// render module (headless runs get the null renderer).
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

private:
    Renderer* renderer_ = nullptr;
    glm::ivec2 window_size_{1280, 720};
    bool headless_ = true;
};

}  // namespace engine
