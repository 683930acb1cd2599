#pragma once
// Level 03's catapult, on the player's far left beyond the stone stacks (x 12.5..19, z -18..18; +x is
// the player's left): a catapult near the start throws toward +z over a high rock wall at a sheep pen
// behind it, where a guard stands; a button beside it fires it; two small rocks lie by it, and a stone
// stair beside the bucket lets the wolf load it or climb in itself. A shot follows the flight.
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/render/mesh_builder.h"

namespace demo {

// The rock wall, the stair, the pen's fences among the level's scenery.
void add_level03_catapult_scenery(engine::MeshBuilder& b);
// The catapult's and the rock's model folders among the manifest's models.
void add_level03_catapult_models(nlohmann::json& models);
// The catapult, the button, the rocks, the pen's sheep and its guard among the entities.
void add_level03_catapult_entities(nlohmann::json& entities);
// The wall, the stair and the fences among the solid boxes.
void add_level03_catapult_solids(nlohmann::json& solids);
// catapults.json and the guard's dulo.json; the button into switches.json, the sounds into
// runtime.json and the guard's into ai_audio.json (merged).
bool write_level03_catapult(const std::filesystem::path& data);

}  // namespace demo
