#pragma once
// Level 03's pressure buttons and what they drive, on the player's right of the quarry (x -4..-18,
// z -18..2; +x is the player's left), clear of the walk to the seesaw and round the wall.
//
// In front (z -18..-8.5): a button by the start drops the gate in the low wall ahead, slides a plank
// platform across the gap between two low ledges, and, a moment later, drops the stone hanging over
// the path to the gate (once a press). Behind the wall (z -7.5..2): a sheep grazes on a weighted slab
// whose stone door rises while it stands there; a second button, which a sheep can hold, raises a
// wooden lift to the high ledge in the corner.
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/render/mesh_builder.h"

namespace demo {

// The ledges, the wall, the stone's gantry and the door's wall among the level's scenery.
void add_level03_switch_scenery(engine::MeshBuilder& b);
// Their model folders among the manifest's models.
void add_level03_switch_models(nlohmann::json& models);
// The buttons, gate, platforms, lift, door, stone and the sheep among the entities.
void add_level03_switch_entities(nlohmann::json& entities);
// The ledges, the wall and the door's body among the solid boxes.
void add_level03_switch_solids(nlohmann::json& solids);
// switches.json and mobile_platforms.json into the level's data folder.
bool write_level03_switches(const std::filesystem::path& data);

}  // namespace demo
