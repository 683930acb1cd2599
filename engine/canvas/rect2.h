#pragma once
// Rect2: an axis-aligned 2D rectangle (position is the top-left corner in y-down screen space).
#include "engine/core/math.h"

namespace engine {

struct Rect2 {
    Vec2 position{0.0f};
    Vec2 size{0.0f};

    Rect2() = default;
    Rect2(Vec2 pos, Vec2 sz) : position(pos), size(sz) {}
    Rect2(float x, float y, float w, float h) : position(x, y), size(w, h) {}
    Vec2 end() const { return position + size; }
    Vec2 center() const { return position + size * 0.5f; }
    bool has_point(Vec2 p) const {
        return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x && p.y < position.y + size.y;
    }
    Rect2 grow(float by) const { return Rect2(position - Vec2(by), size + Vec2(2 * by)); }
    bool operator==(const Rect2& o) const { return position == o.position && size == o.size; }
};

}  // namespace engine
