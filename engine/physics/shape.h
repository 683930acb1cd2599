#pragma once
// Shape: a collision shape resource (box, sphere, capsule, cylinder, convex hull or triangle mesh).
// Bodies hold shapes through shared pointers; changing a shape's size or replacing a mesh's
// triangles updates every body that uses it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/signal.h"

namespace engine {

class Shape {
public:
    enum class Kind { Box, Sphere, Capsule, Cylinder, ConvexHull, TriangleMesh };

    // Sizes are clamped to at least MIN_SIZE so a zero or negative size never reaches the solver.
    static constexpr float MIN_SIZE = 0.001f;
    // Triangles whose area is below this are dropped from a mesh.
    static constexpr float MIN_TRIANGLE_AREA = 1e-8f;

    static std::shared_ptr<Shape> box(const Vec3& half_extents);
    static std::shared_ptr<Shape> sphere(float radius);
    // Capsule standing along y; `height` is the TOTAL height, both caps included.
    static std::shared_ptr<Shape> capsule(float radius, float height);
    // Cylinder standing along y with the given full height.
    static std::shared_ptr<Shape> cylinder(float radius, float height);
    static std::shared_ptr<Shape> convex_hull(std::vector<Vec3> points, std::string_view source = {});
    // Static triangle mesh, hit from both faces. `indices` lists three vertex indices per triangle;
    // when empty, every three vertices make a triangle. `source` names the data in the warning
    // given when nothing usable is left.
    static std::shared_ptr<Shape> triangle_mesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices = {},
                                                std::string_view source = {});

    explicit Shape(Kind kind);
    ~Shape();
    Shape(const Shape&) = delete;
    Shape& operator=(const Shape&) = delete;

    Kind kind() const { return kind_; }
    bool is_convex() const { return kind_ != Kind::TriangleMesh; }
    // True when the shape has no collision geometry (an empty or fully degenerate mesh or hull).
    bool is_empty() const;

    Vec3 half_extents() const { return half_extents_; }   // box
    float radius() const { return radius_; }              // sphere, capsule, cylinder
    float height() const { return height_; }              // capsule (total), cylinder
    const std::vector<Vec3>& points() const { return points_; }     // hull points, mesh vertices
    const std::vector<uint32_t>& indices() const { return indices_; }  // mesh, three per triangle
    int triangle_count() const { return int(indices_.size() / 3); }

    void set_half_extents(const Vec3& half_extents);
    void set_radius(float radius);
    void set_height(float height);
    void set_points(std::vector<Vec3> points, std::string_view source = {});
    // Replaces a mesh's triangles (see triangle_mesh); degenerate triangles are dropped.
    void set_triangles(std::vector<Vec3> vertices, std::vector<uint32_t> indices = {}, std::string_view source = {});

    // Local bounds of the shape.
    Aabb bounds() const;

    // Emitted after the geometry changed; bodies using the shape rebuild their collision.
    Signal<> changed;

    struct Impl;   // the physics back end's shape, private to the physics module
    Impl& impl() const { return *impl_; }

private:
    void rebuild(std::string_view source);

    Kind kind_;
    Vec3 half_extents_{0.5f};
    float radius_ = 0.5f;
    float height_ = 1.0f;
    std::vector<Vec3> points_;
    std::vector<uint32_t> indices_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
