#pragma once
// Level 01's disguises: a sheep costume lying in the field near the start, with the field's stray
// sheep grazing not far off, and two bushes at the foot of Dulo's plateau and on it, where the wolf
// can stand still unseen while the sheep come to nibble. All lie off the golden replay's way along
// the pond and up the field's edge.
#include <nlohmann/json.hpp>

namespace demo {

inline constexpr int SHEEP_COSTUME_MODEL = 36;   // entries of the level's model list
inline constexpr int BUSH_MODEL = 38;

// The two models, for the manifest's "models".
void add_level01_disguise_models(nlohmann::json& models);
// The costume's and the bushes' entities, for the level's entities.json.
void add_level01_disguises(nlohmann::json& entities);

}  // namespace demo
