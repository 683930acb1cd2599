// Transform2D: rotation, inverse and comparison.
#include "engine/canvas/transform2d.h"

#include <cmath>

namespace engine {

// Builds rotations, inverts through the determinant of the two axes and compares component by
// component within a tolerance.
Transform2D Transform2D::rotation(float radians, Vec2 offset) {
    float c = std::cos(radians), s = std::sin(radians);
    return {Vec2(c, s), Vec2(-s, c), offset};
}

Transform2D Transform2D::inverse() const {
    float det = x.x * y.y - y.x * x.y;
    // Axes that are nearly parallel or zero have no usable inverse; the caller gets the identity
    // and no error.
    if (std::abs(det) < 1e-12f) return Transform2D();
    float inv = 1.0f / det;
    Transform2D t(Vec2(y.y, -x.y) * inv, Vec2(-y.x, x.x) * inv, Vec2(0));
    // Needs the inverted axes set first. Scale 2 with origin (10, 0) inverts to scale 0.5 with
    // origin (-5, 0).
    t.origin = -t.basis_xform(origin);
    return t;
}

bool Transform2D::is_equal_approx(const Transform2D& o, float eps) const {
    auto near = [eps](Vec2 a, Vec2 b) { return std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps; };
    return near(x, o.x) && near(y, o.y) && near(origin, o.origin);
}

}  // namespace engine
