#pragma once
// Math types of the engine, on GLM: vectors, quaternions, bases, transforms and boxes.
// World space is metres with y up. Euler rotations compose Ry * Rx * Rz (yaw, then pitch, then roll).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Basis = glm::mat3;   // columns are the local x, y, z axes
using Mat4 = glm::mat4;
using Color = glm::vec4;   // r, g, b, a

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float TAU = 2.0f * PI;

struct Transform {
    Basis basis{1.0f};
    Vec3 origin{0.0f};

    Transform() = default;
    Transform(const Basis& b, const Vec3& o) : basis(b), origin(o) {}

    Transform operator*(const Transform& other) const { return {basis * other.basis, basis * other.origin + origin}; }
    Vec3 xform(const Vec3& p) const { return basis * p + origin; }
    Vec3 xform_inv(const Vec3& p) const;      // inverse of xform, for any invertible basis
    Transform inverse() const;                 // general inverse (scale and shear allowed)
    Transform affine_inverse() const { return inverse(); }
    Transform orthonormalized() const;
    Mat4 to_mat4() const;
    static Transform from_mat4(const Mat4& m);
    bool is_equal_approx(const Transform& other, float eps = 1e-5f) const;
};

// Axis-aligned box given by its minimum corner and size (size never negative).
struct Aabb {
    Vec3 position{0.0f};
    Vec3 size{0.0f};

    Aabb() = default;
    Aabb(const Vec3& pos, const Vec3& sz) : position(pos), size(sz) {}
    static Aabb from_corners(const Vec3& a, const Vec3& b);   // any two opposite corners

    Vec3 end() const { return position + size; }
    Vec3 center() const { return position + size * 0.5f; }
    bool has_point(const Vec3& p) const;      // bounds inclusive
    bool intersects(const Aabb& other) const;
    Aabb merge(const Aabb& other) const;
    Aabb expand(const Vec3& p) const;
    Aabb grow(float by) const;
    bool has_volume() const { return size.x > 0 && size.y > 0 && size.z > 0; }
};

// Helpers the game needs beyond GLM.
namespace math {
Basis basis_from_euler(const Vec3& euler);            // radians, Ry * Rx * Rz
Vec3 basis_to_euler(const Basis& basis);              // inverse of basis_from_euler (orthonormal basis)
Basis basis_from_axis_angle(const Vec3& axis, float angle);
Basis basis_looking_at(const Vec3& direction, const Vec3& up = Vec3(0, 1, 0));  // -z faces the direction
Basis basis_scaled(const Basis& b, const Vec3& scale);
Vec3 basis_scale(const Basis& b);                     // length of each column
Basis orthonormalize(const Basis& b);
Quat basis_to_quat(const Basis& b);
Basis quat_to_basis(const Quat& q);
float wrap_angle(float radians);                      // into [-PI, PI)
float wrapf(float value, float min, float max);       // into [min, max)
int wrapi(int value, int min, int max);               // into [min, max)
float angle_difference(float from, float to);         // shortest signed difference
float lerp_angle(float from, float to, float weight);  // along the shortest way
float move_toward(float from, float to, float delta);
Vec3 move_toward(const Vec3& from, const Vec3& to, float delta);
float lerp(float a, float b, float t);
float inverse_lerp(float a, float b, float v);
float smoothstep(float from, float to, float x);
float deg_to_rad(float degrees);
float rad_to_deg(float radians);
bool is_equal_approx(float a, float b, float eps = 1e-5f);
bool is_finite(const Vec3& v);
Vec3 slide(const Vec3& v, const Vec3& normal);         // remove the component along the unit normal
Vec3 bounce(const Vec3& v, const Vec3& normal);
Vec3 project_on_plane(const Vec3& v, const Vec3& normal);
float signed_angle(const Vec3& from, const Vec3& to, const Vec3& axis);
Vec3 safe_normalized(const Vec3& v, const Vec3& fallback = Vec3(0.0f));
Vec3 flat(const Vec3& v);                             // the horizontal part: y set to 0
float flat_distance(const Vec3& a, const Vec3& b);    // the distance between the horizontal parts
}  // namespace math

}  // namespace engine
