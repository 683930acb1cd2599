// RowBox: side by side, centred.
#include "engine/canvas/row_box.h"

#include <algorithm>

namespace engine {

Vec2 RowBox::needed_size(float width) const {
    Vec2 size(0.0f);
    const std::vector<Widget*> shown = shown_children();
    for (size_t i = 0; i < shown.size(); ++i) {
        const Vec2 child = shown[i]->needed_size(width);
        // The gap goes before every child but the first: widths 30 and 40 with spacing 10 need 80.
        size.x += child.x + (i > 0 ? spacing : 0.0f);
        size.y = std::max(size.y, child.y);
    }
    return glm::max(size, min_size());
}

void RowBox::place(const Rect2& rect) {
    set_rect(rect);
    // A row needing 120 in a width of 100 starts 10 left of the rectangle.
    float x = rect.position.x + 0.5f * (rect.size.x - needed_size(rect.size.x).x);
    for (Widget* child : shown_children()) {
        // Asks with the same width as the measurement above, so the children's sizes add up to the
        // row that was centred.
        const Vec2 size = child->needed_size(rect.size.x);
        child->place(Rect2(Vec2(x, rect.position.y + 0.5f * (rect.size.y - size.y)), size));
        x += size.x + spacing;
    }
}

}  // namespace engine
