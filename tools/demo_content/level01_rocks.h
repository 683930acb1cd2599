#pragma once
// Level 01's heap of breakable rocks: a rock wall runs from the falls' tower to the field's edge, and
// a heap of rocks fills the gap in it, so the way from the falls straight on to the field's far side
// is shut until a stick of dynamite blows the heap away. Also the fuse's spark pictures and the
// dynamite's sounds, which every level takes from level 01's data.
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/render/mesh_builder.h"

namespace demo {

inline constexpr int ROCK_HEAP_MODEL = 35;   // the heap's entry of the level's model list

// The heap's entity, for the level's entities.json.
void add_level01_rock_heap(nlohmann::json& entities);
// The heap's "Rocks" record and the wall's solid bodies, for the level's solid_boxes.json.
void add_level01_rock_solids(nlohmann::json& solids);
// The wall, for the level's scenery.
void add_level01_rock_wall(engine::MeshBuilder& b);
// The fuse's spark pictures (effects.json "sheets" "fuse").
nlohmann::json level01_fuse_sheet();
// mechanics.json: the dynamite's sounds and its fuse sound.
nlohmann::json level01_mechanics();
// Writes the spark pictures; false when one failed.
bool write_level01_fuse_sparks(const std::filesystem::path& root);

}  // namespace demo
