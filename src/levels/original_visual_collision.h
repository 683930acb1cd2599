#pragma once
// OriginalVisualCollision: corrections of a level's terrain collision from its visible scenery. Inside
// a region the terrain's triangles give way to the scenery's own solid triangles; optionally a camera
// collision body is built from all solid scenery (and the meshes of the "MiscStatic" props), so the
// camera arm stops at what is seen. Floor seams inside a region can be softened by shifting the
// terrain corners that lie on them.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace engine { class Node; }

namespace woolbane {

class OriginalVisualCollision {
public:
    OriginalVisualCollision() = delete;

    static constexpr const char* SCENERY_NAME = "Scenery";
    static constexpr const char* CAMERA_BODY_NAME = "CameraVisualCollision";
    static constexpr const char* PROP_CLASS = "MiscStatic";
    // Surfaces drawn with this shader (glows and other additive effects) never collide.
    static constexpr const char* ADDITIVE_SHADER = "shaders/retro_add";
    // How close to a seam's z a terrain corner must lie to be moved.
    static constexpr float SEAM_REACH = 0.12f;

    struct FloorSeam {
        float z = 0.0f;
        float min_y = 0.0f;
        float max_y = 0.0f;
        float approach = 0.0f;
    };

    // Replaces the terrain triangles whose centroid lies inside `region` (faces included) by the solid
    // scenery triangles whose centroid lies inside it. With `create_camera` it also attaches the camera
    // collision body and lets the wolf's camera pivot meet it. False when the terrain was kept.
    static bool setup(engine::Node& level, const engine::Aabb& region, bool create_camera = true);
    // Moves terrain corners of triangles inside `region` that lie on a seam by -approach along z; the
    // first matching seam wins.
    static bool soften_floor_seams(engine::Node& level, const engine::Aabb& region, const std::vector<FloorSeam>& seams);

    // The solid triangles of a mesh, through `to_world`.
    static std::vector<engine::Face> solid_triangles(const engine::Mesh& mesh, const engine::Transform& to_world = {});
    static bool is_solid_surface(const engine::Surface& surface);
    // The camera collision's triangles: the solid scenery plus the solid meshes under each "MiscStatic"
    // child of the level, at their world transforms.
    static std::vector<engine::Face> camera_triangles(const engine::Node& level);

    // {"min": [3], "size": [3]} in world metres; none when malformed or with a negative size.
    static std::optional<engine::Aabb> region_from_json(const nlohmann::json& value);
    // A list of {"z", "min_y", "max_y", "approach"}; none when any record is malformed.
    static std::optional<std::vector<FloorSeam>> seams_from_json(const nlohmann::json& value);
};

}  // namespace woolbane
