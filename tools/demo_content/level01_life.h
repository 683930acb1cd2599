#pragma once
// Level 01's ambient life: two birds over the start and the pond, butterflies by the path, the pond
// and the hill, the pond's stream and the wind as ambient sounds, and a cactus beside the path.
#include <filesystem>

#include <nlohmann/json.hpp>

namespace demo {

// The cactus's solid body, for the level's solid_boxes.json.
nlohmann::json level01_life_solids();
// Writes early_polish.json and butterflies.json into the level's data folder; false when one failed.
bool write_level01_life(const std::filesystem::path& data);

}  // namespace demo
