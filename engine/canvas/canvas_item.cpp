// CanvasItem: items outside any screen layer register as loose items.
#include "engine/canvas/canvas_item.h"

#include "engine/canvas/canvas_layer.h"
#include "engine/canvas/screen_layers.h"

namespace engine {

CanvasItem::~CanvasItem() {
    if (loose_ && tree())
        if (auto* s = tree()->find_service<ScreenLayers>()) s->remove_loose_item(this);
}

void CanvasItem::on_enter_tree() {
    Node::on_enter_tree();
    // Only the topmost item outside a layer registers; its subtree draws with it.
    for (Node* p = parent(); p; p = p->parent()) {
        if (dynamic_cast<CanvasLayer*>(p) || dynamic_cast<CanvasItem*>(p)) return;
    }
    loose_ = true;
    tree()->service<ScreenLayers>().add_loose_item(this);
}

void CanvasItem::on_exit_tree() {
    if (loose_)
        if (auto* s = tree()->find_service<ScreenLayers>()) s->remove_loose_item(this);
    loose_ = false;
    Node::on_exit_tree();
}

}  // namespace engine
