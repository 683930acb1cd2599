// LevelTerrain: reading, replacing and loading the terrain collision of a level.
#include "data/level_terrain.h"

#include "engine/core/log.h"
#include "engine/physics/shape.h"
#include "engine/physics/static_body.h"
#include "engine/render/mesh_cache.h"
#include "contracts/level_root.h"
#include "engine/scene/node3d.h"

namespace woolbane {

using engine::Face;
using engine::Shape;

namespace {
// Maps shape 0's own space to the world: the shape's offset within the body applies first, then
// the body's global transform. Callers must know that the body has at least one shape.
engine::Transform shape_to_world(const engine::StaticBody& body) {
    return body.global_transform() * body.shape_entry(0).local;
}
}  // namespace

// A child with this name that is not a static body fails the cast and counts as no terrain, so
// callers have only nullptr to check.
engine::StaticBody* LevelTerrain::body(const engine::Node& level) {
    return dynamic_cast<engine::StaticBody*>(level.find_child(BODY_NAME));
}

std::shared_ptr<Shape> LevelTerrain::shape(const engine::Node& level) {
    engine::StaticBody* terrain = body(level);
    // The count is checked before entry 0 is read, since a body can exist before its shape has
    // been loaded.
    if (!terrain || terrain->shape_count() == 0) return nullptr;
    const auto& entry = terrain->shape_entry(0);
    if (!entry.shape || entry.shape->kind() != Shape::Kind::TriangleMesh) return nullptr;
    return entry.shape;
}

std::vector<Face> LevelTerrain::triangles(const engine::Node& level) {
    std::vector<Face> faces;
    const auto terrain_shape = shape(level);
    if (!terrain_shape) return faces;
    // The body can be dereferenced unchecked here, because shape() returns a shape only after
    // finding it.
    const engine::Transform to_world = shape_to_world(*body(level));
    const auto& points = terrain_shape->points();
    const auto& indices = terrain_shape->indices();
    faces.reserve(indices.size() / 3);
    // Testing k + 2 against the size leaves out an incomplete last group, so 7 indices give 2
    // triangles, and an empty list can't wrap around as an unsigned size() - 2 would.
    for (size_t k = 0; k + 2 < indices.size(); k += 3) {
        faces.push_back({to_world.xform(points[indices[k]]), to_world.xform(points[indices[k + 1]]),
                         to_world.xform(points[indices[k + 2]])});
    }
    return faces;
}

std::shared_ptr<Shape> LevelTerrain::triangle_shape(const std::vector<Face>& faces, const std::string& source) {
    if (faces.empty()) {
        engine::Log::warning("Collision skipped: " + source + ": no triangles");
        return nullptr;
    }
    std::vector<engine::Vec3> vertices;
    vertices.reserve(faces.size() * 3);
    for (const Face& f : faces) {
        vertices.push_back(f.a);
        vertices.push_back(f.b);
        vertices.push_back(f.c);
    }
    // Each face brings its own three vertices in order and no index list is passed, so 2 faces
    // give 6 vertices even where they share an edge.
    auto made = Shape::triangle_mesh(std::move(vertices), {}, source);
    return made->is_empty() ? nullptr : made;   // the shape has warned
}

bool LevelTerrain::replace(const engine::Node& level, const std::vector<Face>& world_faces, const std::string& source) {
    engine::StaticBody* terrain = body(level);
    if (!terrain) {
        engine::Log::warning("Collision skipped: " + source + ": the level has no \"Collision\" body");
        return false;
    }
    std::vector<Face> local = world_faces;
    if (terrain->shape_count() > 0) {
        // Undoes the transform that triangles() applies, so world faces end up in the space of the
        // shape they replace.
        const engine::Transform to_local = shape_to_world(*terrain).affine_inverse();
        for (Face& f : local) f = {to_local.xform(f.a), to_local.xform(f.b), to_local.xform(f.c)};
    }
    // The new shape is made before the body is touched, so a failure here returns with the old
    // terrain still in place.
    auto made = triangle_shape(local, source);
    if (!made) return false;
    if (terrain->shape_count() == 0) terrain->add_shape(std::move(made));
    else terrain->set_shape(0, std::move(made));
    return true;
}

bool LevelTerrain::ensure_loaded(LevelRoot& level) {
    return ensure_loaded(level.level_node(), level.asset_path(MESH_NAME));
}

bool LevelTerrain::ensure_loaded(const engine::Node& root, const std::string& path) {
    engine::StaticBody* terrain = body(root);
    if (!terrain) return false;
    // A shape of whatever kind counts as loaded, which makes repeated calls cheap and keeps
    // terrain set earlier by replace().
    if (terrain->shape_count() > 0) return true;
    const auto mesh = engine::MeshCache::load(path);
    if (!mesh) return false;   // the cache has warned
    // The mesh triangles go in without a transform, so they are taken to be in the body's own
    // space.
    auto made = triangle_shape(mesh->triangles(), path);
    if (!made) return false;
    terrain->add_shape(std::move(made));
    return true;
}

}  // namespace woolbane
