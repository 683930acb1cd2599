#pragma once
// ColumnBox: its shown children top to bottom with a fixed gap, the column itself centred in the
// rectangle it is given (less a margin on every side). Its width is the available width clamped to
// [min_width, max_width], or, when it fits its content, the widest child's own width. Children that
// fill the width get the column's; the others are centred at their own.
#include <limits>
#include <utility>
#include <vector>

#include "engine/canvas/widget.h"

namespace engine {

class ColumnBox : public Widget {
public:
    using Widget::Widget;
    const char* type_name() const override { return "ColumnBox"; }

    float spacing = 0.0f;
    float margin = 0.0f;
    float min_width = 0.0f;
    float max_width = std::numeric_limits<float>::infinity();
    bool fit_content = false;

    // The column's width inside a rectangle `available` pixels wide.
    float column_width(float available) const;
    Vec2 needed_size(float width) const override;
    void place(const Rect2& rect) override;

private:
    float child_width(const Widget& child, float column) const;
    std::vector<std::pair<Widget*, Vec2>> child_sizes(float column) const;
    float stacked_height(const std::vector<std::pair<Widget*, Vec2>>& sizes) const;
};

}  // namespace engine
