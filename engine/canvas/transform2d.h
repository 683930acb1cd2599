/*
 * Stores the images of the two unit axes plus an origin, the identity by default. Points go
 * through xform, directions through basis_xform, and composition uses both.
 */
#pragma once
// Transform2D: a 2D affine transform, p' = x * p.x + y * p.y + origin (screen space, y down).
#include "engine/core/math.h"

namespace engine {

struct Transform2D {
    Vec2 x{1.0f, 0.0f};
    Vec2 y{0.0f, 1.0f};
    Vec2 origin{0.0f};

    Transform2D() = default;
    Transform2D(Vec2 ax, Vec2 ay, Vec2 o) : x(ax), y(ay), origin(o) {}
    static Transform2D scale_offset(Vec2 scale, Vec2 offset) { return {Vec2(scale.x, 0), Vec2(0, scale.y), offset}; }
    static Transform2D rotation(float radians, Vec2 offset = Vec2(0));

    Vec2 xform(Vec2 p) const { return x * p.x + y * p.y + origin; }
    Vec2 basis_xform(Vec2 v) const { return x * v.x + y * v.y; }
    // The right-hand transform applies first: scale 2 with origin (10, 0) times a pure offset (3,
    // 0) gives origin (16, 0).
    Transform2D operator*(const Transform2D& o) const { return {basis_xform(o.x), basis_xform(o.y), xform(o.origin)}; }
    Transform2D inverse() const;
    // Axis lengths are never negative, so mirroring does not show here.
    Vec2 scale() const { return Vec2(glm::length(x), glm::length(y)); }
    bool is_equal_approx(const Transform2D& o, float eps = 1e-4f) const;
};

}  // namespace engine
