#pragma once
// Level 01's climbing wall: a cliff in the field's near right corner with two climbable stretches of
// its face, one up to its top (the wolf vaults onto it) and one that holds the wolf below the top.
#include <filesystem>

#include <nlohmann/json.hpp>

namespace engine { class MeshBuilder; }

namespace demo {

// The cliff and the ivy that marks where it can be climbed.
void add_level01_climb(engine::MeshBuilder& b);
// The cliff's solid body, for the level's solid_boxes.json.
nlohmann::json level01_climb_solids();
// Writes climb.json (the zones and the climbing rules) into the level's data folder.
bool write_level01_climb(const std::filesystem::path& data);

}  // namespace demo
