#pragma once
// Level 02's items: a stick of dynamite by the bull's paddock, behind the start on its right, whose
// bang wakes the sleeping bull.
#include <nlohmann/json.hpp>

namespace demo {

inline constexpr int LEVEL02_DYNAMITE_MODEL = 45;   // the stick's entry of the level's model list

// The stick's entity, for the level's entities.json.
void add_level02_items(nlohmann::json& entities);
// The stick's model entry, for the level's manifest.
nlohmann::json level02_dynamite_model();

}  // namespace demo
