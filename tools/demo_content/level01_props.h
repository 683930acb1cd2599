#pragma once
// Level 01's props: a telescope on the hill, a secret clock by the field's right edge, two notes, and
// a rope bridge over the pit beyond the falls' checkpoint.
#include <filesystem>

#include <nlohmann/json.hpp>

namespace demo {

// The props' model folders, for the manifest's "models".
void add_level01_prop_models(nlohmann::json& models);
// The telescope, the clock, the notes and the bridge's two halves, for entities.json.
void add_level01_prop_entities(nlohmann::json& entities);
// The clock's "TimeKeeper" record, for solid_boxes.json.
void add_level01_prop_solids(nlohmann::json& solids);
// The telescope's record, under "telescope" of mechanics.json.
void add_level01_telescope(nlohmann::json& mechanics);
// The bridge's and the clock's sounds, for ai_audio.json.
void add_level01_prop_sounds(nlohmann::json& sounds);
// Writes bridges.json and notes.json into the level's data folder.
bool write_level01_props(const std::filesystem::path& data);

}  // namespace demo
