#pragma once
// RowBox: its shown children side by side at their own sizes with a fixed gap, centred as a group
// in its rectangle.
#include "engine/canvas/widget.h"

namespace engine {

class RowBox : public Widget {
public:
    using Widget::Widget;
    const char* type_name() const override { return "RowBox"; }

    float spacing = 0.0f;

    Vec2 needed_size(float width) const override;
    void place(const Rect2& rect) override;
};

}  // namespace engine
