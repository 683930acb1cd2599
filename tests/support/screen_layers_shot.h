#pragma once
// Screenshot tests of the 2D screens: every screen layer of a tree drawn through the GL renderer into
// one frame of the given size, and the picture read back.
#include <optional>
#include <string>

#include "engine/canvas/screen_layers.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/image.h"
#include "engine/scene/scene_tree.h"

namespace testing_support {

inline std::optional<engine::Image> shoot_screen_layers(engine::GlRenderer& renderer, engine::SceneTree& tree, int width,
                                                        int height) {
    renderer.begin_frame({width, height});
    engine::Canvas canvas;
    tree.service<engine::ScreenLayers>().draw(engine::Vec2(float(width), float(height)), canvas,
                                              [&](int layer, const std::string&, engine::Canvas& c) {
                                                  renderer.draw_layer(layer, c.batches());
                                              });
    renderer.end_frame();
    return renderer.read_pixels();
}

}  // namespace testing_support
