#pragma once
// MeshBuilder: builds surface arrays vertex by vertex at run time (set the attributes, then add the
// vertex), plus a few ready shapes.
#include <memory>
#include <string>

#include "engine/render/mesh.h"

namespace engine {

class MeshBuilder {
public:
    void set_normal(const Vec3& n) { normal_ = n; has_normal_ = true; }
    void set_uv(const Vec2& uv) { uv_ = uv; has_uv_ = true; }
    void set_color(const Color& c) { color_ = c; has_color_ = true; }
    void set_custom0(const Vec4& c) { custom0_ = c; has_custom0_ = true; }
    void set_joint(int joint);   // joints (j, 0, 0, 0), weights (1, 0, 0, 0)
    // Appends a vertex with the current attributes; returns its index.
    uint32_t add_vertex(const Vec3& position);
    void add_index(uint32_t i) { arrays_.indices.push_back(i); }
    void add_triangle(uint32_t a, uint32_t b, uint32_t c) { add_index(a); add_index(b); add_index(c); }

    // Axis-aligned box centred on `center` (24 vertices, 12 triangles, outward normals and uvs per face).
    void add_box(const Vec3& center, const Vec3& size);
    // Quad in the xy plane facing +z, centred on `center`; uvs with (0, 0) at the top left.
    void add_quad(const Vec3& center, const Vec2& size);
    // UV sphere with `rings` x `segments` quads.
    void add_sphere(const Vec3& center, float radius, int rings, int segments);

    const SurfaceArrays& arrays() const { return arrays_; }
    // Moves the built arrays into a new surface of `mesh`; the builder starts over.
    bool commit(Mesh& mesh, std::shared_ptr<Material> material = nullptr, std::string name = "");
    std::shared_ptr<Mesh> build(std::shared_ptr<Material> material = nullptr, std::string name = "");
    void clear();

private:
    SurfaceArrays arrays_;
    Vec3 normal_{0, 1, 0};
    Vec2 uv_{0, 0};
    Color color_{1, 1, 1, 1};
    Vec4 custom0_{0};
    glm::u16vec4 joint_{0};
    bool has_normal_ = false, has_uv_ = false, has_color_ = false, has_custom0_ = false, has_joint_ = false;
};

}  // namespace engine
