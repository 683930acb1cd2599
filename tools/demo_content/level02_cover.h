#pragma once
// Level 02's guard and its cover rock: Dulo watches the back of the valley between the pen and the
// sledging hill, and a boulder in his view lets the wolf sneak up unseen. Hooks for level02.cpp.
#include <filesystem>

#include <nlohmann/json.hpp>

namespace demo {

// The guard's and the rock's model folders, added to the manifest's "models".
void add_level02_cover_models(nlohmann::json& models);
// The guard (class 1) and the cover rock (class 35), added to the entities.
void add_level02_cover_entities(nlohmann::json& entities);
// The cover rock's solid record, added to solid_boxes.json.
void add_level02_cover_solids(nlohmann::json& solids);
// The guard's own rules (dulo.json) and sound bank (ai_audio.json) in the level's data folder.
bool write_level02_guard(const std::filesystem::path& data);

}  // namespace demo
