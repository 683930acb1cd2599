#pragma once
// LevelTerrain: the level scene's terrain collision, the static body "Collision" whose single shape
// holds the level's collision triangles. Reads its triangles in world space, replaces them, and loads
// them from the level's baked collision mesh when the scene gave the body no shape.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace engine {
class Node;
class Shape;
class StaticBody;
}

namespace woolbane {

class LevelRoot;

class LevelTerrain {
public:
    LevelTerrain() = delete;
    static constexpr const char* BODY_NAME = "Collision";
    static constexpr const char* MESH_NAME = "collision";   // "<asset_directory>/collision"

    // The terrain body of the level, when it has one.
    static engine::StaticBody* body(const engine::Node& level);
    // Its triangle shape (shape 0), when that is a triangle mesh.
    static std::shared_ptr<engine::Shape> shape(const engine::Node& level);
    // The terrain's triangles in world space; empty without a terrain shape.
    static std::vector<engine::Face> triangles(const engine::Node& level);
    // Replaces the terrain's shape by one triangle shape of `world_faces` (world space). False, with a
    // warning naming `source`, when nothing usable is left; the old terrain then stays.
    static bool replace(const engine::Node& level, const std::vector<engine::Face>& world_faces,
                        const std::string& source);
    // Gives a terrain body without shapes the triangles of the level's collision mesh. True when the
    // terrain has a shape afterwards.
    static bool ensure_loaded(LevelRoot& level);
    // The same for any scene root with a "Collision" body, from the collision mesh at `path`.
    static bool ensure_loaded(const engine::Node& root, const std::string& path);

    // A triangle shape of `faces` (hit from both faces); nullptr, with a warning naming `source`, when
    // no usable triangle is left.
    static std::shared_ptr<engine::Shape> triangle_shape(const std::vector<engine::Face>& faces, const std::string& source);
};

}  // namespace woolbane
