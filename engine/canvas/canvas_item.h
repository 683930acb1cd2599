#pragma once
// CanvasItem: a node that draws on its screen layer every frame, through a draw() override or a
// callback. Items draw in tree order; a hidden item hides its subtree.
#include <functional>

#include "engine/canvas/canvas.h"
#include "engine/scene/node.h"

namespace engine {

class CanvasItem : public Node {
public:
    using DrawCallback = std::function<void(Canvas&)>;

    using Node::Node;
    ~CanvasItem() override;
    const char* type_name() const override { return "CanvasItem"; }

    void set_draw_callback(DrawCallback cb) { callback_ = std::move(cb); }
    // Draws this item (its callback when set); the canvas starts with the layer's transform.
    virtual void draw(Canvas& canvas) {
        if (callback_) callback_(canvas);
    }

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;

private:
    DrawCallback callback_;
    bool loose_ = false;   // registered as an item outside any layer
};

}  // namespace engine
