#pragma once
// OriginalPlayerBoundaries: collision that only the wolf meets, from the level's optional
// data/player_boundaries.json (world metres): raised ridges over lifted terrain corners
// ("RaisedSnowRidge") and vertical walls along polylines, all on the wolf-only boundary layer.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"
#include "engine/physics/static_body.h"
#include "engine/render/mesh.h"

namespace woolbane {

class ImportedLevel;

class OriginalPlayerBoundaries {
public:
    OriginalPlayerBoundaries() = delete;

    static constexpr const char* FILE_NAME = "player_boundaries.json";
    static constexpr const char* NODE_NAME = "PlayerBoundaries";
    static constexpr const char* RIDGE_NAME = "RaisedSnowRidge";

    struct VertexLift {
        engine::Vec3 min{0.0f};
        engine::Vec3 max{0.0f};
        float raise_by = 0.0f;
    };
    struct Wall {
        std::string name;
        std::vector<engine::Vec2> points;   // (x, z)
        float bottom = 0.0f;
        float top = 0.0f;
    };

    // Installs the boundaries of `level` when its data folder has the file; nothing otherwise.
    static void install(ImportedLevel& level);
    // The same from a file path, with the terrain and wolf of `level` (any level root).
    static void install_from(engine::Node& level, const std::string& path);

    // The triangles a ridge is made of: every terrain triangle with a corner that a lift raised,
    // with its corners as raised. Lifts apply in order, each testing the corner's current height.
    static std::vector<engine::Face> ridge_triangles(const std::vector<engine::Face>& terrain,
                                                     const std::vector<VertexLift>& lifts);
    // Two triangles per pair of consecutive points, from `bottom` to `top`.
    static std::vector<engine::Face> wall_triangles(const Wall& wall);
    // A static body on the boundary layer that meets nothing itself.
    static std::unique_ptr<engine::StaticBody> boundary_body(const std::string& name);
};

}  // namespace woolbane
