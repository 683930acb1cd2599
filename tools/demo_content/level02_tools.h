#pragma once
// The tools that drive the wolf in the demo: the flute's rules and note pictures (every level), and in
// level 02 a second flute by the bull's paddock, a mine detector and a rocket right of the start, and
// an umbrella on the hill's plateau. Hooks for level02.cpp and main.cpp.
#include <filesystem>

#include <nlohmann/json.hpp>

namespace demo {

// assets/items/flute/rules.json and its note pictures.
bool write_flute_rules(const std::filesystem::path& root);
// The tools' model folders, added to level 02's manifest "models".
void add_level02_tool_models(nlohmann::json& models);
// The flute (class 41), mine detector (61), rocket (10) and umbrella (62), added to the entities.
void add_level02_tool_entities(nlohmann::json& entities);
// The rocket's flight box ("fly_boxes" of environment.json) and the gauge's pictures ("sprites" of
// snow.json), set into the files level 02 has already written.
bool write_level02_tool_data(const std::filesystem::path& root);

}  // namespace demo
