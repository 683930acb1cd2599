#pragma once
// ScreenLayers: the tree-wide list of screen layers, and the canvas items outside any layer (drawn
// as layer 0). Draws them in order onto a canvas for the renderer.
#include <functional>
#include <string>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/scene/scene_tree.h"

namespace engine {

class CanvasLayer;
class CanvasItem;

struct DrawnLayer {
    int layer = 0;
    std::string name;                    // layer node name ("" for loose items)
    std::vector<CanvasCommand> commands;
};

class ScreenLayers : public TreeService {
public:
    explicit ScreenLayers(SceneTree&) {}

    void add_layer(CanvasLayer* l);
    void remove_layer(CanvasLayer* l);
    void add_loose_item(CanvasItem* i);
    void remove_loose_item(CanvasItem* i);

    // Visible layers (and loose items as layer 0) in drawing order, each drawn onto `canvas` (reset
    // per layer) and handed to `sink` with the layer number.
    void draw(Vec2 window_size, Canvas& canvas, const std::function<void(int, const std::string&, Canvas&)>& sink) const;

private:
    std::vector<CanvasLayer*> layers_;
    std::vector<CanvasItem*> loose_;
};

}  // namespace engine
