#pragma once
// Level 02's lures and blowers: a second lettuce behind the pen, a perfume, a fan and a hair dryer by
// the start, and a magnet among six metal boxes in the valley's right-hand corner. Hooks for
// level02.cpp.
#include <filesystem>

#include <nlohmann/json.hpp>

namespace demo {

// The perfume's, fan's and hair dryer's model folders, added to the manifest's "models".
void add_level02_lure_models(nlohmann::json& models);
// The lettuce (class 3), perfume (39), fan (7) and hair dryer (58), added to the entities.
void add_level02_lure_entities(nlohmann::json& entities);
// The scene "scenes/levels/Level02MetalYard" that Level02.scene.json instances: the magnet lying among
// six loose metal boxes, one of them anchored to the ground.
bool write_level02_metal_yard(const std::filesystem::path& root);

}  // namespace demo
