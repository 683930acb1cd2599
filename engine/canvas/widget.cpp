// Widget: the default placement and the walk up to the screen.
#include "engine/canvas/widget.h"

#include "engine/canvas/widget_screen.h"

namespace engine {

// Hands a rectangle down the tree and looks up the tree for the enclosing screen. Subclasses that
// override place() decide how their children share the space; here they all overlap.
void Widget::place(const Rect2& rect) {
    rect_ = rect;
    for (Widget* child : shown_children()) child->place(rect);
}

std::vector<Widget*> Widget::shown_children() const {
    std::vector<Widget*> shown;
    for (const auto& child : children()) {
        auto* widget = dynamic_cast<Widget*>(child.get());
        // A widget queued for deletion already takes no room in the layout.
        if (widget && widget->visible() && !widget->is_queued_for_deletion()) shown.push_back(widget);
    }
    return shown;
}

WidgetScreen* Widget::screen() const {
    // Starts at the widget itself, so a WidgetScreen finds itself.
    for (Node* n = const_cast<Widget*>(this); n; n = n->parent())
        if (auto* s = dynamic_cast<WidgetScreen*>(n)) return s;
    return nullptr;
}

TrueTypeFont* Widget::font() const {
    const WidgetScreen* s = screen();
    return s ? s->screen_font() : nullptr;
}

}  // namespace engine
