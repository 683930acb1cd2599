#pragma once
// Level 02's frozen river, on the plateau behind the goal (x 8.4 to 15.5, z 11.4 to 13.8): icy water
// running toward -x, where a crane on the plateau's edge lifts out whatever the current brings it, the
// frozen wolf or one of three ice floes, and sets it down on the plateau in front of itself.
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/render/mesh_builder.h"

namespace demo {

// How far the plateau dips at (x, z) for the river (0 outside it, negative inside).
float level02_river_dip(float x, float z);
// Its surface among the level's water surfaces.
void add_level02_river_surface(engine::MeshBuilder& b);
// Its water box for environment.json: freezing, with a current toward -x.
nlohmann::json level02_river_water_box();
// The crane and the three floes, and the crane's model.
void add_level02_river_entities(nlohmann::json& entities);
void add_level02_river_models(nlohmann::json& models);
// frozen_river.json, the floes' records in snow.json and the crane's hum in ai_audio.json.
bool write_level02_river(const std::filesystem::path& root);

}  // namespace demo
