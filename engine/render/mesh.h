#pragma once
// Mesh: ordered, named triangle-list surfaces, each with its vertex arrays and a material. The arrays
// stay on the CPU so that triangle queries and collision can read them; renderers upload copies.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"

namespace engine {

struct SurfaceArrays {
    std::vector<Vec3> positions;     // required; every other array is empty or one entry per vertex
    std::vector<Vec3> normals;
    std::vector<Vec4> tangents;
    std::vector<Vec2> uvs;
    std::vector<Color> colors;
    std::vector<glm::u16vec4> joints;
    std::vector<Vec4> weights;
    std::vector<Vec4> custom0;       // four reals per vertex (the joint-palette skin keeps (joint, 0, 0, 0))
    std::vector<uint32_t> indices;   // empty: the vertices in threes

    size_t vertex_count() const { return positions.size(); }
    // The triangles' corner indices (indexed or in threes); trailing corners that make no triangle are dropped.
    size_t triangle_count() const;
    // "" when consistent, else what is wrong (array sizes, an index past the vertices).
    std::string validate() const;
};

struct Surface {
    std::string name;
    SurfaceArrays arrays;
    std::shared_ptr<Material> material;
    Aabb aabb;
};

struct Face {
    Vec3 a, b, c;
};

class Mesh {
public:
    Mesh();
    Mesh(const Mesh& other);             // copies surfaces; materials are shared, the id is new
    Mesh& operator=(const Mesh&) = delete;

    // Adds a triangle-list surface; false (and a warning) when the arrays are inconsistent.
    bool add_surface(SurfaceArrays arrays, std::shared_ptr<Material> material = nullptr, std::string name = "");
    int surface_count() const { return int(surfaces_.size()); }
    const Surface& surface(int i) const { return surfaces_.at(size_t(i)); }
    const std::vector<Surface>& surfaces() const { return surfaces_; }
    int find_surface(const std::string& name) const;   // -1 when absent
    void set_surface_material(int i, std::shared_ptr<Material> material);
    std::shared_ptr<Material> surface_material(int i) const;
    void set_surface_name(int i, std::string name);
    void clear();

    // Every triangle of every surface in mesh space, in surface order.
    std::vector<Face> triangles() const;
    std::vector<Face> surface_triangles(int i) const;
    size_t triangle_count() const;
    Aabb aabb() const;

    const std::string& resource_path() const { return resource_path_; }
    void set_resource_path(std::string p) { resource_path_ = std::move(p); }
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }

    std::shared_ptr<Mesh> duplicate() const { return std::make_shared<Mesh>(*this); }

private:
    std::vector<Surface> surfaces_;
    std::string resource_path_;
    uint64_t id_;
    uint64_t version_ = 1;
};

}  // namespace engine
