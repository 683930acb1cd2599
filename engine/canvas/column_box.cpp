// ColumnBox: stacking and centring.
#include "engine/canvas/column_box.h"

#include <algorithm>

namespace engine {

// The margin comes off both sides before clamping: 400 available with a margin of 20 leaves 360,
// and a max_width of 300 cuts that to 300. min_width beats both the available width and max_width,
// so the column can be wider than its rectangle.
float ColumnBox::column_width(float available) const {
    const float inside = std::max(0.0f, available - 2.0f * margin);
    // std::clamp needs its low bound not above the high one, hence the inner max.
    if (!fit_content) return std::clamp(inside, min_width, std::max(min_width, max_width));
    float widest = 0.0f;
    for (const Widget* child : shown_children()) widest = std::max(widest, child->needed_size(inside).x);
    return std::clamp(std::min(widest, inside), min_width, std::max(min_width, max_width));
}

float ColumnBox::child_width(const Widget& child, float column) const {
    return child.fills_width() ? column : std::min(column, child.needed_size(column).x);
}

// The shown children with the rectangles' sizes they get in a column this wide.
std::vector<std::pair<Widget*, Vec2>> ColumnBox::child_sizes(float column) const {
    std::vector<std::pair<Widget*, Vec2>> sizes;
    for (Widget* child : shown_children()) {
        const float width = child_width(*child, column);
        // The height is asked for at the final width, since it may depend on it.
        sizes.emplace_back(child, Vec2(width, child->needed_size(width).y));
    }
    return sizes;
}

float ColumnBox::stacked_height(const std::vector<std::pair<Widget*, Vec2>>& sizes) const {
    float height = 0.0f;
    // Gaps go only between children: three of height 10 with spacing 4 make 38.
    for (size_t i = 0; i < sizes.size(); ++i) height += sizes[i].second.y + (i > 0 ? spacing : 0.0f);
    return height;
}

Vec2 ColumnBox::needed_size(float width) const {
    const float column = column_width(width);
    const float height = stacked_height(child_sizes(column));
    return glm::max(Vec2(column + 2.0f * margin, height + 2.0f * margin), min_size());
}

void ColumnBox::place(const Rect2& rect) {
    const float column = column_width(rect.size.x);
    const std::vector<std::pair<Widget*, Vec2>> sizes = child_sizes(column);
    const float height = stacked_height(sizes);
    // Sideways there is no floor, so a column that is too wide sticks out equally on both sides.
    // Vertically the margin is the least offset: in a height of 200 with margin 10, a column of
    // 100 starts at 50 and one of 190 at 10, not 5.
    const Vec2 top_left(rect.position.x + 0.5f * (rect.size.x - column),
                        rect.position.y + std::max(margin, 0.5f * (rect.size.y - height)));
    set_rect(Rect2(top_left, Vec2(column, height)));
    float y = top_left.y;
    for (const auto& [child, size] : sizes) {
        child->place(Rect2(Vec2(top_left.x + 0.5f * (column - size.x), y), size));
        y += size.y + spacing;
    }
}

}  // namespace engine
