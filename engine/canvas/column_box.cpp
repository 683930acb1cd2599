// ColumnBox: stacking and centring.
#include "engine/canvas/column_box.h"

#include <algorithm>

namespace engine {

float ColumnBox::column_width(float available) const {
    const float inside = std::max(0.0f, available - 2.0f * margin);
    if (!fit_content) return std::clamp(inside, min_width, std::max(min_width, max_width));
    float widest = 0.0f;
    for (const Widget* child : shown_children()) widest = std::max(widest, child->needed_size(inside).x);
    return std::clamp(std::min(widest, inside), min_width, std::max(min_width, max_width));
}

float ColumnBox::child_width(const Widget& child, float column) const {
    return child.fills_width() ? column : std::min(column, child.needed_size(column).x);
}

Vec2 ColumnBox::needed_size(float width) const {
    const float column = column_width(width);
    float height = 0.0f;
    const std::vector<Widget*> shown = shown_children();
    for (size_t i = 0; i < shown.size(); ++i) {
        height += shown[i]->needed_size(child_width(*shown[i], column)).y + (i > 0 ? spacing : 0.0f);
    }
    return glm::max(Vec2(column + 2.0f * margin, height + 2.0f * margin), min_size());
}

void ColumnBox::place(const Rect2& rect) {
    const float column = column_width(rect.size.x);
    const float height = needed_size(rect.size.x).y - 2.0f * margin;
    const Vec2 top_left(rect.position.x + 0.5f * (rect.size.x - column),
                        rect.position.y + std::max(margin, 0.5f * (rect.size.y - height)));
    set_rect(Rect2(top_left, Vec2(column, height)));
    float y = top_left.y;
    for (Widget* child : shown_children()) {
        const float width = child_width(*child, column);
        const float child_height = child->needed_size(width).y;
        child->place(Rect2(Vec2(top_left.x + 0.5f * (column - width), y), Vec2(width, child_height)));
        y += child_height + spacing;
    }
}

}  // namespace engine
