// The math helpers declared in math.h: Euler bases (Ry * Rx * Rz), angle wrapping and interpolation,
// transform inverses and box operations.
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// ---------------------------------------------------------------- Transform

Vec3 Transform::xform_inv(const Vec3& p) const { return glm::inverse(basis) * (p - origin); }

// Solving q = B * p + o for p gives inv * q - inv * o, so the new origin is the old one turned by
// inv and negated.
Transform Transform::inverse() const {
    Basis inv = glm::inverse(basis);
    return {inv, -(inv * origin)};
}

Transform Transform::orthonormalized() const { return {math::orthonormalize(basis), origin}; }

Mat4 Transform::to_mat4() const {
    Mat4 m(basis);
    m[3] = Vec4(origin, 1.0f);
    return m;
}

// Drops the bottom row of the matrix, so only affine matrices survive the round trip with to_mat4.
Transform Transform::from_mat4(const Mat4& m) { return {Basis(m), Vec3(m[3])}; }

bool Transform::is_equal_approx(const Transform& other, float eps) const {
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            if (!math::is_equal_approx(basis[c][r], other.basis[c][r], eps)) return false;
    for (int i = 0; i < 3; ++i)
        if (!math::is_equal_approx(origin[i], other.origin[i], eps)) return false;
    return true;
}

// ---------------------------------------------------------------- Aabb

Aabb Aabb::from_corners(const Vec3& a, const Vec3& b) {
    Vec3 lo = glm::min(a, b);
    return {lo, glm::max(a, b) - lo};
}

bool Aabb::has_point(const Vec3& p) const {
    Vec3 e = end();
    return p.x >= position.x && p.y >= position.y && p.z >= position.z && p.x <= e.x && p.y <= e.y && p.z <= e.z;
}

bool Aabb::intersects(const Aabb& other) const {
    // Boxes that only touch do not intersect.
    Vec3 e = end(), oe = other.end();
    // One axis without overlap is enough to separate the boxes. Spans 0..1 and 1..2 on x give 1 <=
    // 1, hence false.
    for (int i = 0; i < 3; ++i) {
        if (position[i] >= oe[i]) return false;
        if (e[i] <= other.position[i]) return false;
    }
    return true;
}

// Works on corners, because sizes cannot be combined directly; the far corner turns back into a
// size at the end.
Aabb Aabb::merge(const Aabb& other) const {
    Vec3 lo = glm::min(position, other.position);
    return {lo, glm::max(end(), other.end()) - lo};
}

Aabb Aabb::expand(const Vec3& p) const {
    Vec3 lo = glm::min(position, p);
    return {lo, glm::max(end(), p) - lo};
}

Aabb Aabb::grow(float by) const {
    Vec3 pos = position - Vec3(by);
    Vec3 sz = size + Vec3(2.0f * by);
    for (int i = 0; i < 3; ++i) {
        // A negative by can shrink an axis below zero. Size 3 with by = -2 gives -1, so that axis
        // becomes size 0 at position + 1.5, which keeps the rule that sizes are never negative.
        if (sz[i] < 0.0f) {  // shrunk past nothing: collapse onto the centre
            pos[i] = position[i] + size[i] * 0.5f;
            sz[i] = 0.0f;
        }
    }
    return {pos, sz};
}

namespace math {

namespace {
Basis rot_x(float a) {
    float c = std::cos(a), s = std::sin(a);
    // Columns: x, y, z axes.
    return Basis(Vec3(1, 0, 0), Vec3(0, c, s), Vec3(0, -s, c));
}
Basis rot_y(float a) {
    float c = std::cos(a), s = std::sin(a);
    return Basis(Vec3(c, 0, -s), Vec3(0, 1, 0), Vec3(s, 0, c));
}
Basis rot_z(float a) {
    float c = std::cos(a), s = std::sin(a);
    return Basis(Vec3(c, s, 0), Vec3(-s, c, 0), Vec3(0, 0, 1));
}
// Element at row r, column c (GLM stores columns).
float at(const Basis& b, int r, int c) { return b[c][r]; }
}  // namespace

Basis basis_from_euler(const Vec3& euler) { return rot_y(euler.y) * rot_x(euler.x) * rot_z(euler.z); }

Vec3 basis_to_euler(const Basis& b) {
    // For M = Ry(y) Rx(x) Rz(z): M12 = -sin x, M10 = cos x sin z, M11 = cos x cos z,
    // M02 = sin y cos x, M22 = cos y cos x.
    float m12 = at(b, 1, 2);
    // Near a pitch of ±90 degrees cos x goes to 0, and the atan2 arguments of the general case
    // vanish with it. The two special cases read yaw from the first column instead.
    if (m12 < 0.99999f) {
        if (m12 > -0.99999f) {
            return {std::asin(-m12), std::atan2(at(b, 0, 2), at(b, 2, 2)), std::atan2(at(b, 1, 0), at(b, 1, 1))};
        }
        // Pitch +90 degrees: yaw and roll share an axis; put it all into yaw.
        return {PI * 0.5f, std::atan2(-at(b, 2, 0), at(b, 0, 0)), 0.0f};
    }
    // Pitch -90 degrees: the first column holds only the sum yaw + roll (at +90 it is yaw - roll),
    // so roll is returned as 0 and yaw carries the total.
    return {-PI * 0.5f, std::atan2(-at(b, 2, 0), at(b, 0, 0)), 0.0f};
}

Basis basis_from_axis_angle(const Vec3& axis, float angle) {
    // angleAxis needs a unit axis; a zero axis falls back to y.
    Vec3 n = safe_normalized(axis, Vec3(0, 1, 0));
    return glm::mat3_cast(glm::angleAxis(angle, n));
}

Basis basis_looking_at(const Vec3& direction, const Vec3& up) {
    // Negated because the local -z axis is the one that faces the direction.
    Vec3 z = -safe_normalized(direction, Vec3(0, 0, -1));
    Vec3 u = safe_normalized(up, Vec3(0, 1, 0));
    Vec3 x = glm::cross(u, z);
    if (glm::length(x) < 1e-6f) {
        // Looking along the up vector: any perpendicular up will do.
        Vec3 alt = std::abs(z.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
        // alt is an axis well away from z, so this cross product cannot vanish as the first one
        // did.
        x = glm::cross(alt, z);
    }
    x = glm::normalize(x);
    // Already unit length, since z and x are perpendicular unit vectors.
    Vec3 y = glm::cross(z, x);
    return Basis(x, y, z);
}

// Scales the columns, so the scale acts along the local axes, before the rotation.
Basis basis_scaled(const Basis& b, const Vec3& scale) { return Basis(b[0] * scale.x, b[1] * scale.y, b[2] * scale.z); }

// Lengths carry no sign: a mirrored axis reports a positive scale.
Vec3 basis_scale(const Basis& b) { return {glm::length(b[0]), glm::length(b[1]), glm::length(b[2])}; }

Basis orthonormalize(const Basis& b) {
    Vec3 x = safe_normalized(b[0], Vec3(1, 0, 0));
    // Gram-Schmidt: x keeps its direction, y loses its part along x, and z loses its parts along
    // both. The order of the columns therefore decides which axis is preserved best.
    Vec3 y = b[1] - x * glm::dot(x, b[1]);
    y = safe_normalized(y, std::abs(x.y) < 0.9f ? glm::normalize(glm::cross(Vec3(0, 0, 1), x)) : Vec3(1, 0, 0));
    Vec3 z = b[2] - x * glm::dot(x, b[2]) - y * glm::dot(y, b[2]);
    // A z that does not vanish stays on its own side of the x-y plane, so a mirrored basis remains
    // mirrored; only the fallback forces a right-handed one.
    z = safe_normalized(z, glm::cross(x, y));
    return Basis(x, y, z);
}

Quat basis_to_quat(const Basis& b) { return glm::normalize(glm::quat_cast(orthonormalize(b))); }
Basis quat_to_basis(const Quat& q) { return glm::mat3_cast(glm::normalize(q)); }

float wrapf(float value, float min, float max) {
    float range = max - min;
    // Written as a negation so that a NaN range also returns min.
    if (!(range > 0.0f)) return min;
    // floor rounds down for negative values too: -1 in [0, 4) gives -1 - 4 * (-1) = 3.
    float r = value - range * std::floor((value - min) / range);
    if (r >= max) r = min;  // rounding can land exactly on the upper bound
    if (r < min) r = min;
    return r;
}

int wrapi(int value, int min, int max) {
    // 64 bits, because max - min can overflow an int.
    int64_t range = int64_t(max) - int64_t(min);
    if (range <= 0) return min;
    int64_t r = (int64_t(value) - min) % range;
    // % takes the sign of the dividend: for -1 in [0, 4) it leaves -1, and adding the range gives
    // 3.
    if (r < 0) r += range;
    return int(r + min);
}

float wrap_angle(float radians) { return wrapf(radians, -PI, PI); }

float angle_difference(float from, float to) { return wrap_angle(to - from); }

// From 3.0 to -3.0 the difference is -6 wrapped to about 0.283, so weight 0.5 gives about 3.14.
// The result is not wrapped again and may pass PI.
float lerp_angle(float from, float to, float weight) { return from + angle_difference(from, to) * weight; }

float move_toward(float from, float to, float delta) {
    // Returning the target itself within one step prevents overshoot and jitter around it.
    if (std::abs(to - from) <= delta) return to;
    return from + (to > from ? delta : -delta);
}

Vec3 move_toward(const Vec3& from, const Vec3& to, float delta) {
    Vec3 d = to - from;
    float len = glm::length(d);
    // The second test guards the division below when the points coincide.
    if (len <= delta || len < 1e-12f) return to;
    return from + d / len * delta;
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

float inverse_lerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return (v - a) / (b - a);
}

float smoothstep(float from, float to, float x) {
    // Equal edges make a hard step and avoid dividing by zero. With from > to the ramp falls: from
    // 1, to 0, x = 0.25 gives t = 0.75 and a result of about 0.84.
    if (from == to) return x < from ? 0.0f : 1.0f;
    float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float deg_to_rad(float degrees) { return degrees * (PI / 180.0f); }
float rad_to_deg(float radians) { return radians * (180.0f / PI); }

bool is_equal_approx(float a, float b, float eps) {
    // Needed for equal infinities, whose difference is NaN.
    if (a == b) return true;
    // The tolerance is absolute up to magnitude 1 and relative above it: eps 1e-5 allows 0.01 at
    // 1000.
    float tolerance = eps * std::max(1.0f, std::max(std::abs(a), std::abs(b)));
    return std::abs(a - b) <= tolerance;
}

bool is_finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Vec3 slide(const Vec3& v, const Vec3& normal) { return v - normal * glm::dot(v, normal); }
// Expects a unit normal, like slide: (1, -1, 0) on normal (0, 1, 0) becomes (1, 1, 0).
Vec3 bounce(const Vec3& v, const Vec3& normal) { return v - 2.0f * normal * glm::dot(v, normal); }
Vec3 project_on_plane(const Vec3& v, const Vec3& normal) { return slide(v, normal); }

Vec3 flat(const Vec3& v) { return Vec3(v.x, 0.0f, v.z); }

float flat_distance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

float signed_angle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    Vec3 c = glm::cross(from, to);
    // Both arguments grow with the lengths of the inputs, so these need not be normalized. The
    // axis only chooses the sign, and opposite vectors give +PI.
    float unsigned_angle = std::atan2(glm::length(c), glm::dot(from, to));
    return glm::dot(c, axis) < 0.0f ? -unsigned_angle : unsigned_angle;
}

Vec3 safe_normalized(const Vec3& v, const Vec3& fallback) {
    float len = glm::length(v);
    // The negated test also catches a NaN length, so the fallback covers zero, NaN and infinite
    // vectors.
    if (!(len > 1e-12f) || !std::isfinite(len)) return fallback;
    return v / len;
}

}  // namespace math
}  // namespace engine
