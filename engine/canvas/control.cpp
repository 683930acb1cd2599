// Control: layout relative to the parent control.
#include "engine/canvas/control.h"

namespace engine {

Control* Control::parent_control() const {
    // Nodes that are not Controls are stepped over and add no offset.
    for (Node* p = parent(); p; p = p->parent()) {
        if (auto* c = dynamic_cast<Control*>(p)) return c;
    }
    return nullptr;
}

Rect2 Control::global_rect(Vec2 window_size) const {
    const Control* above = parent_control();
    // Recurses to the top control, adding offsets on the way back: a parent at (100, 50) and a
    // rect at (10, 5) give (110, 55).
    const Rect2 base = above ? above->global_rect(window_size) : Rect2(Vec2(0.0f), window_size);
    if (fill_parent_) return base;
    return Rect2(base.position + rect_.position, rect_.size);
}

}  // namespace engine
