// Mesh surfaces, validation and triangle queries.
#include "engine/render/mesh.h"

#include "engine/core/log.h"

namespace engine {

namespace {
// Surfaces enter a mesh through add_surface(), which validates the arrays and stores their bounds,
// so later queries can index positions without checking again. Each constructed mesh, copies
// included, takes a new number from this process-wide counter, which is atomic so that meshes may
// be made on several threads. Adding a surface or clearing raises the version; changing a
// surface's material or name does not. Triangle and bounds queries work from the stored surfaces
// on each call.
std::atomic<uint64_t> next_mesh_id{1};

// An empty attribute array counts as absent and is accepted; one that is present needs an entry
// for every vertex.
template <typename V>
bool size_ok(const V& v, size_t n) { return v.empty() || v.size() == n; }

Aabb bounds_of(const std::vector<Vec3>& points) {
    if (points.empty()) return Aabb();
    // Starting from the first point, not from zero, keeps the origin out of the box: x values 10
    // and 12 give 10 to 12.
    Vec3 lo = points[0], hi = points[0];
    for (const Vec3& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Aabb(lo, hi - lo);
}
}  // namespace

// Without indices, each three positions in a row form a triangle. The division drops leftovers, so
// 7 positions make 2 triangles.
size_t SurfaceArrays::triangle_count() const {
    return (indices.empty() ? positions.size() : indices.size()) / 3;
}

std::string SurfaceArrays::validate() const {
    size_t n = positions.size();
    if (!size_ok(normals, n)) return "normals do not match the vertex count";
    if (!size_ok(tangents, n)) return "tangents do not match the vertex count";
    if (!size_ok(uvs, n)) return "uvs do not match the vertex count";
    if (!size_ok(colors, n)) return "colors do not match the vertex count";
    if (!size_ok(joints, n)) return "joints do not match the vertex count";
    if (!size_ok(weights, n)) return "weights do not match the vertex count";
    if (!size_ok(custom0, n)) return "custom0 does not match the vertex count";
    for (uint32_t i : indices)
        if (i >= n) return "index " + std::to_string(i) + " is past the " + std::to_string(n) + " vertices";
    return "";
}

Mesh::Mesh() : id_(next_mesh_id++) {}

// The copy has its own geometry but shares the material objects. It needs its own id because the
// two meshes can change separately from here on.
Mesh::Mesh(const Mesh& other)
    : surfaces_(other.surfaces_), resource_path_(other.resource_path_), id_(next_mesh_id++) {}

bool Mesh::add_surface(SurfaceArrays arrays, std::shared_ptr<Material> material, std::string name) {
    std::string error = arrays.validate();
    if (!error.empty()) {
        Log::warning("Mesh: surface " + std::to_string(surfaces_.size()) + " rejected: " + error);
        return false;
    }
    Surface s;
    s.name = std::move(name);
    // The bounds must be taken before the next line moves the arrays away.
    s.aabb = bounds_of(arrays.positions);
    s.arrays = std::move(arrays);
    s.material = std::move(material);
    surfaces_.push_back(std::move(s));
    ++version_;
    return true;
}

// Names need not be unique; the first match wins, and -1 means none.
int Mesh::find_surface(const std::string& name) const {
    for (size_t i = 0; i < surfaces_.size(); ++i)
        if (surfaces_[i].name == name) return int(i);
    return -1;
}

void Mesh::set_surface_material(int i, std::shared_ptr<Material> material) {
    if (i < 0 || i >= surface_count()) return;
    surfaces_[size_t(i)].material = std::move(material);
}

std::shared_ptr<Material> Mesh::surface_material(int i) const {
    if (i < 0 || i >= surface_count()) return nullptr;
    return surfaces_[size_t(i)].material;
}

void Mesh::set_surface_name(int i, std::string name) {
    if (i >= 0 && i < surface_count()) surfaces_[size_t(i)].name = std::move(name);
}

void Mesh::clear() {
    surfaces_.clear();
    ++version_;
}

// Triangles come in index order, as copies of their corner positions. An index out of range gives
// an empty list.
std::vector<Face> Mesh::surface_triangles(int i) const {
    std::vector<Face> out;
    if (i < 0 || i >= surface_count()) return out;
    const SurfaceArrays& a = surfaces_[size_t(i)].arrays;
    size_t tris = a.triangle_count();
    out.reserve(tris);
    for (size_t t = 0; t < tris; ++t) {
        if (a.indices.empty())
            out.push_back({a.positions[t * 3], a.positions[t * 3 + 1], a.positions[t * 3 + 2]});
        else
            out.push_back({a.positions[a.indices[t * 3]], a.positions[a.indices[t * 3 + 1]],
                           a.positions[a.indices[t * 3 + 2]]});
    }
    return out;
}

std::vector<Face> Mesh::triangles() const {
    std::vector<Face> out;
    out.reserve(triangle_count());
    for (int i = 0; i < surface_count(); ++i) {
        auto f = surface_triangles(i);
        out.insert(out.end(), f.begin(), f.end());
    }
    return out;
}

size_t Mesh::triangle_count() const {
    size_t n = 0;
    for (const Surface& s : surfaces_) n += s.arrays.triangle_count();
    return n;
}

Aabb Mesh::aabb() const {
    bool first = true;
    Aabb box;
    for (const Surface& s : surfaces_) {
        // Surfaces without vertices are skipped so that their default box never enters the merge.
        // The first real box replaces the default one for the same reason.
        if (s.arrays.positions.empty()) continue;
        box = first ? s.aabb : box.merge(s.aabb);
        first = false;
    }
    return box;
}

}  // namespace engine
