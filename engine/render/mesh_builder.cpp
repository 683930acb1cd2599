// MeshBuilder: vertex-by-vertex surfaces and primitive shapes.
#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Accumulates one surface's arrays. The setters latch a current attribute, add_vertex copies the
// latched values into the arrays, and the shape methods run through those same two steps, so they
// leave their last normal and uv latched behind them. A latched attribute applies to each later
// vertex until it is set again or the builder is cleared: a colour set before add_box tints the
// whole box. commit hands the arrays to a mesh and starts over, and build does the same with a
// fresh mesh.
void MeshBuilder::set_joint(int joint) {
    joint_ = glm::u16vec4(uint16_t(joint < 0 ? 0 : joint), 0, 0, 0);
    has_joint_ = true;
}

uint32_t MeshBuilder::add_vertex(const Vec3& position) {
    // The count before this vertex is both the index returned and the length that the earlier
    // entries of each attribute must have.
    size_t n = arrays_.positions.size();
    // An attribute first set after some vertices were added gets defaults for the earlier ones.
    auto fill = [n](auto& v, bool on, auto value, auto fallback) {
        if (!on) return;
        // With three vertices added before the first set_uv, the fourth finds n = 3: uvs grows
        // from 0 to 3 entries of (0, 0), then the push makes 4, level with positions.
        if (v.size() < n) v.resize(n, fallback);
        v.push_back(value);
    };
    fill(arrays_.normals, has_normal_, normal_, Vec3(0, 1, 0));
    fill(arrays_.uvs, has_uv_, uv_, Vec2(0));
    fill(arrays_.colors, has_color_, color_, Color(1));
    fill(arrays_.custom0, has_custom0_, custom0_, Vec4(0));
    fill(arrays_.joints, has_joint_, joint_, glm::u16vec4(0));
    // Weights follow the joint flag, so joints and weights stay the same length.
    fill(arrays_.weights, has_joint_, Vec4(1, 0, 0, 0), Vec4(1, 0, 0, 0));
    arrays_.positions.push_back(position);
    return uint32_t(n);
}

void MeshBuilder::add_box(const Vec3& center, const Vec3& size) {
    Vec3 h = size * 0.5f;
    // Each face: normal, and two axes spanning it (u to the right, v up when seen from outside).
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        set_normal(f[0]);
        // The products are per component: size (2, 4, 6) gives h = (1, 2, 3), so the +x face has c
        // one unit out, u = (0, 0, -3) and v = (0, 2, 0).
        Vec3 c = center + f[0] * h;
        Vec3 u = f[1] * h, v = f[2] * h;
        set_uv({0, 1}); uint32_t a = add_vertex(c - u - v);
        set_uv({1, 1}); uint32_t b = add_vertex(c + u - v);
        set_uv({1, 0}); uint32_t d = add_vertex(c + u + v);
        set_uv({0, 0}); uint32_t e = add_vertex(c - u + v);
        // u cross v equals the face normal, so both triangles run counter-clockwise seen from
        // outside; flipping an axis in the table would flip that face's winding.
        add_triangle(a, b, d);
        add_triangle(a, d, e);
    }
}

void MeshBuilder::add_quad(const Vec3& center, const Vec2& size) {
    Vec2 h = size * 0.5f;
    set_normal({0, 0, 1});
    set_uv({0, 1}); uint32_t a = add_vertex(center + Vec3(-h.x, -h.y, 0));
    set_uv({1, 1}); uint32_t b = add_vertex(center + Vec3(h.x, -h.y, 0));
    set_uv({1, 0}); uint32_t c = add_vertex(center + Vec3(h.x, h.y, 0));
    set_uv({0, 0}); uint32_t d = add_vertex(center + Vec3(-h.x, h.y, 0));
    add_triangle(a, b, c);
    add_triangle(a, c, d);
}

void MeshBuilder::add_sphere(const Vec3& center, float radius, int rings, int segments) {
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    // Indices start after whatever the builder already holds, so shapes can be combined in one
    // surface.
    uint32_t base = uint32_t(arrays_.positions.size());
    for (int r = 0; r <= rings; ++r) {
        float phi = PI * float(r) / float(rings);
        // The last column repeats the first one's positions with u = 1 instead of 0, so the
        // texture does not run backwards across the seam. Four segments therefore give rows of
        // five vertices.
        for (int s = 0; s <= segments; ++s) {
            float theta = TAU * float(s) / float(segments);
            Vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            set_normal(n);
            set_uv({float(s) / float(segments), float(r) / float(rings)});
            add_vertex(center + n * radius);
        }
    }
    uint32_t row = uint32_t(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // With base 0 and four segments, r = 1 and s = 2 give a = 7; the vertex one ring
            // further down is 7 + 5 = 12.
            uint32_t a = base + uint32_t(r) * row + uint32_t(s);
            add_triangle(a, a + row, a + 1);
            add_triangle(a + 1, a + row, a + row + 1);
        }
}

bool MeshBuilder::commit(Mesh& mesh, std::shared_ptr<Material> material, std::string name) {
    size_t n = arrays_.positions.size();
    // An array that was never used stays empty, which means absent; it is not filled with
    // defaults.
    if (!arrays_.normals.empty()) arrays_.normals.resize(n, Vec3(0, 1, 0));
    if (!arrays_.uvs.empty()) arrays_.uvs.resize(n, Vec2(0));
    if (!arrays_.colors.empty()) arrays_.colors.resize(n, Color(1));
    if (!arrays_.custom0.empty()) arrays_.custom0.resize(n, Vec4(0));
    if (!arrays_.joints.empty()) arrays_.joints.resize(n, glm::u16vec4(0));
    if (!arrays_.weights.empty()) arrays_.weights.resize(n, Vec4(1, 0, 0, 0));
    bool ok = mesh.add_surface(std::move(arrays_), std::move(material), std::move(name));
    // Runs after a refused surface too, so a false result also means the built vertices are gone.
    clear();
    return ok;
}

std::shared_ptr<Mesh> MeshBuilder::build(std::shared_ptr<Material> material, std::string name) {
    auto mesh = std::make_shared<Mesh>();
    if (!commit(*mesh, std::move(material), std::move(name))) return nullptr;
    return mesh;
}

void MeshBuilder::clear() {
    // The latched values survive, but with the flags down add_vertex ignores them until their
    // setters are called again.
    arrays_ = SurfaceArrays();
    has_normal_ = has_uv_ = has_color_ = has_custom0_ = has_joint_ = false;
}

}  // namespace engine
