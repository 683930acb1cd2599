#pragma once
// Widget: an element of the plain interface screens (start gate, controls help, statistics consent),
// laid out in window pixels by its container. A container asks each visible child for the size it
// needs at the offered width, then places it; hidden widgets take no room. Widgets sit below a
// WidgetScreen, which lays the tree out over the window, gives them their font and handles taps,
// clicks and the keyboard focus.
#include "engine/canvas/canvas_item.h"
#include "engine/canvas/rect2.h"

namespace engine {

class TrueTypeFont;
class WidgetScreen;

class Widget : public CanvasItem {
public:
    using CanvasItem::CanvasItem;
    const char* type_name() const override { return "Widget"; }

    // The size the widget needs when offered `width` pixels; at least its minimum size.
    virtual Vec2 needed_size(float width) const { return min_size_; }
    Vec2 min_size() const { return min_size_; }
    void set_min_size(Vec2 size) { min_size_ = size; }
    // Whether a column stretches the widget over its whole width (else it is centred at its own).
    bool fills_width() const { return fills_width_; }
    void set_fills_width(bool on) { fills_width_ = on; }

    // Where the last layout put it, in window pixels.
    const Rect2& rect() const { return rect_; }
    // Places the widget; a plain widget places each visible child over its own rectangle.
    virtual void place(const Rect2& rect);

    // The visible widget children, in order.
    std::vector<Widget*> shown_children() const;
    // The screen above it and that screen's font (nullptr when there is none).
    WidgetScreen* screen() const;
    TrueTypeFont* font() const;

protected:
    void set_rect(const Rect2& rect) { rect_ = rect; }

private:
    Vec2 min_size_{0.0f};
    bool fills_width_ = true;
    Rect2 rect_;
};

}  // namespace engine
