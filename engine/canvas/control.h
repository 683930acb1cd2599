#pragma once
// Control: a rectangle of a screen layer, in window pixels. Its rect is relative to the nearest
// Control above it, or to the window's top-left corner when there is none; with fill_parent it covers
// the whole of that parent (the whole window for a top control), whatever its own rect says. Controls
// take no pointer input: what lies under them stays reachable.
#include "engine/canvas/canvas_item.h"
#include "engine/canvas/rect2.h"

namespace engine {

class Control : public CanvasItem {
public:
    using CanvasItem::CanvasItem;
    const char* type_name() const override { return "Control"; }

    const Rect2& rect() const { return rect_; }
    void set_rect(const Rect2& rect) { rect_ = rect; }
    bool fills_parent() const { return fill_parent_; }
    void set_fill_parent(bool on) { fill_parent_ = on; }

    // The nearest Control above this one, or nullptr.
    Control* parent_control() const;
    // The rectangle in window pixels, for a window of `window_size` pixels.
    Rect2 global_rect(Vec2 window_size) const;

private:
    Rect2 rect_;
    bool fill_parent_ = false;
};

}  // namespace engine
