// OriginalVisualCollision: terrain corrections and camera collision from the visible scenery.
#include "levels/original_visual_collision.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/physics/static_body.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/shader_material.h"
#include "engine/render/spring_arm.h"
#include "data/level_collision_layers.h"
#include "data/level_terrain.h"
#include "levels/level_wolf.h"

namespace woolbane {

using engine::Aabb;
using engine::Face;
using engine::Vec3;
using nlohmann::json;

namespace {

// Rebuilds parts of a level's collision from triangles. setup() swaps the terrain inside a box for
// the visible scenery there and can add a separate body for the camera to collide with, while
// soften_floor_seams() shifts terrain corners near given z lines. Both read the present terrain
// through LevelTerrain and hand back a whole new triangle list, so a later call works on the
// result of an earlier one. The JSON readers at the end produce the box and the seams these
// methods take.
Vec3 centroid(const Face& f) { return (f.a + f.b + f.c) / 3.0f; }

void append(std::vector<Face>& out, const std::vector<Face>& more) { out.insert(out.end(), more.begin(), more.end()); }

std::vector<Face> scenery_triangles(const engine::Node& level) {
    const auto* scenery = dynamic_cast<const engine::MeshInstance*>(level.find_child(OriginalVisualCollision::SCENERY_NAME));
    if (!scenery || !scenery->mesh()) return {};
    // The baked scenery lies at the world origin.
    return OriginalVisualCollision::solid_triangles(*scenery->mesh());
}

}  // namespace

// Surfaces count as solid unless a ShaderMaterial uses the additive shader, so one with no
// material or another kind of material is solid.
bool OriginalVisualCollision::is_solid_surface(const engine::Surface& surface) {
    const auto* material = dynamic_cast<const engine::ShaderMaterial*>(surface.material.get());
    return !(material && material->shader_path() == ADDITIVE_SHADER);
}

std::vector<Face> OriginalVisualCollision::solid_triangles(const engine::Mesh& mesh, const engine::Transform& to_world) {
    std::vector<Face> faces;
    for (int i = 0; i < mesh.surface_count(); ++i) {
        if (!is_solid_surface(mesh.surface(i))) continue;
        for (const Face& f : mesh.surface_triangles(i)) {
            faces.push_back({to_world.xform(f.a), to_world.xform(f.b), to_world.xform(f.c)});
        }
    }
    return faces;
}

// Collects the scenery and the props. Props are recognised among the level's direct children by
// their class tag, and then their whole subtree is searched for meshes.
std::vector<Face> OriginalVisualCollision::camera_triangles(const engine::Node& level) {
    std::vector<Face> faces = scenery_triangles(level);
    for (const auto& child : level.children()) {
        const engine::Variant* cls = child->get_meta("original_class");
        if (!cls || engine::variant_string(*cls) != std::optional<std::string>(PROP_CLASS)) continue;
        std::vector<const engine::Node*> pending{child.get()};
        while (!pending.empty()) {
            const engine::Node* node = pending.back();
            pending.pop_back();
            // Children are pushed in reverse because the stack hands back the last one first; the
            // walk thus visits them in their own order.
            for (auto it = node->children().rbegin(); it != node->children().rend(); ++it) pending.push_back(it->get());
            const auto* instance = dynamic_cast<const engine::MeshInstance*>(node);
            // Props stand anywhere in the level, so their triangles need the global transform that
            // the scenery does without.
            if (instance && instance->mesh()) append(faces, solid_triangles(*instance->mesh(), instance->global_transform()));
        }
    }
    return faces;
}

// The returned value tells whether the terrain was replaced and says nothing about the camera
// body. A call with create_camera set adds a body without looking for an existing one.
bool OriginalVisualCollision::setup(engine::Node& level, const Aabb& region, bool create_camera) {
    std::vector<Face> result;
    // Triangles are taken or left whole, by their centroid, and are not cut at the box. Using the
    // same test for both sources means a large triangle can reach across the border from either
    // side.
    for (const Face& f : LevelTerrain::triangles(level)) {
        if (!region.has_point(centroid(f))) result.push_back(f);
    }
    for (const Face& f : scenery_triangles(level)) {
        if (region.has_point(centroid(f))) result.push_back(f);
    }
    const bool replaced = LevelTerrain::replace(level, result, "visual collision of " + level.name());

    if (create_camera) {
        auto shape = LevelTerrain::triangle_shape(camera_triangles(level), CAMERA_BODY_NAME);
        if (shape) {
            auto body = std::make_unique<engine::StaticBody>(CAMERA_BODY_NAME);
            body->set_collision_layer(LevelCollisionLayers::CAMERA);
            // The mask of 0 means the body looks for no others; it is there to be found on the
            // camera layer.
            body->set_collision_mask(0);
            body->add_shape(std::move(shape));
            level.add_child(std::move(body));
            // The arm's mask changes only after the body is in the level. If no shape could be
            // built, the arm keeps the mask it had.
            if (engine::SpringArm* pivot = LevelWolf::camera_pivot(level)) {
                pivot->set_collision_mask(LevelCollisionLayers::CAMERA_PIVOT_MASK);
            }
        }
    }
    return replaced;
}

bool OriginalVisualCollision::soften_floor_seams(engine::Node& level, const Aabb& region,
                                                 const std::vector<FloorSeam>& seams) {
    std::vector<Face> faces = LevelTerrain::triangles(level);
    if (faces.empty()) return false;
    auto soften = [&](Vec3& corner) {
        for (const FloorSeam& seam : seams) {
            if (std::fabs(corner.z - seam.z) < SEAM_REACH && corner.y >= seam.min_y && corner.y <= seam.max_y) {
                corner.z -= seam.approach;
                // The first matching seam wins, so a corner moves once even if its new place is
                // within reach of another seam. With z 10 and approach 0.5, a corner exactly on
                // the seam goes to 9.5; its x and y stay.
                return;
            }
        }
    };
    for (Face& f : faces) {
        // Faces hold their own copies of corners. A corner shared by two triangles therefore moves
        // in both only if both centroids lie in the region.
        if (!region.has_point(centroid(f))) continue;
        soften(f.a);
        soften(f.b);
        soften(f.c);
    }
    return LevelTerrain::replace(level, faces, "floor seams of " + level.name());
}

std::optional<Aabb> OriginalVisualCollision::region_from_json(const json& value) {
    if (!value.is_object() || !value.contains("min") || !value.contains("size")) return std::nullopt;
    const auto min = engine::JsonAccess::as_vec3(value["min"]);
    const auto size = engine::JsonAccess::as_vec3(value["size"]);
    // A size of zero is accepted; a negative one is refused.
    if (!min || !size || size->x < 0 || size->y < 0 || size->z < 0) return std::nullopt;
    return Aabb(*min, *size);
}

// One bad record rejects the whole list. An empty array is valid and gives an empty list, which
// differs from nullopt.
std::optional<std::vector<OriginalVisualCollision::FloorSeam>> OriginalVisualCollision::seams_from_json(const json& value) {
    if (!value.is_array()) return std::nullopt;
    std::vector<FloorSeam> seams;
    for (const json& record : value) {
        if (!record.is_object()) return std::nullopt;
        FloorSeam seam;
        // The two arrays are matched by index, so a new field has to be added to both at the same
        // place and the loop's count raised.
        float* fields[] = {&seam.z, &seam.min_y, &seam.max_y, &seam.approach};
        const char* keys[] = {"z", "min_y", "max_y", "approach"};
        for (int i = 0; i < 4; ++i) {
            const auto number = record.contains(keys[i]) ? engine::JsonAccess::as_number(record[keys[i]], -1e6, 1e6)
                                                         : std::nullopt;
            if (!number) return std::nullopt;
            *fields[i] = float(*number);
        }
        seams.push_back(seam);
    }
    return seams;
}

}  // namespace woolbane
