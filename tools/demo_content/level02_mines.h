#pragma once
// Level 02's two defusable mines, a short way from the mine detector toward the pen: one of three
// beats by the paddock's front corner and one of four beats nearer the valley's middle, both off the
// way to the pen and the hill and clear of the pools. Hooks for level02.cpp.
#include <filesystem>

#include <nlohmann/json.hpp>

namespace demo {

// The mine's model folder, added to level 02's manifest "models".
void add_level02_mine_models(nlohmann::json& models);
// The two mines (class 64), added to the entities.
void add_level02_mine_entities(nlohmann::json& entities);
// Sets "mines", "explosion" and "sprites" in level 02's data/mines.json (keeping every other key: the
// buried mines read the same file), and the mine's sounds into runtime.json's "sounds".
bool write_level02_mine_data(const std::filesystem::path& root);

}  // namespace demo
