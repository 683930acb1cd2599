#pragma once
// CanvasLayer: a screen layer. Layers draw after the 3D view in increasing layer number (ties in
// the order they entered), each drawing the canvas items below it.
#include "engine/canvas/transform2d.h"
#include "engine/scene/node.h"

namespace engine {

class CanvasLayer : public Node {
public:
    using Node::Node;
    ~CanvasLayer() override;
    const char* type_name() const override { return "CanvasLayer"; }

    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }
    // The transform every item of the layer starts with.
    const Transform2D& transform() const { return transform_; }
    void set_transform(const Transform2D& t) { transform_ = t; }

    void apply_settings(const nlohmann::json& settings) override;   // "layer"

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;

private:
    int layer_ = 1;
    Transform2D transform_;
};

}  // namespace engine
