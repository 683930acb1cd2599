#pragma once
// Level 01's ditch, right of the start beyond the mailbox, toward the near fence: a trench 2.5 m deep,
// too deep to climb out of. Its fall zone kills the wolf that drops in; a jump across it is spared. Hooks for
// main.cpp.
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/render/mesh_builder.h"

namespace demo {

// The ground cells left open over the ditch.
bool in_level01_ditch(float x, float z);
// Its earth walls, its floor and a rim of stones, among the scenery.
void add_level01_ditch(engine::MeshBuilder& b);
// Its walls and floor, among the solid boxes.
void add_level01_ditch_solids(nlohmann::json& list);
// data/fall_zones.json with the ditch's zone.
bool write_level01_fall_zones(const std::filesystem::path& data);

}  // namespace demo
