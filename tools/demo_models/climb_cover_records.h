#pragma once
// The wolf's climbing and rock-cover records: the climb and cover clips' lengths and sound cues (the
// rig has no such clips; the records give the states their timing), the sounds they name, and the
// rock cover's rules.
#include <filesystem>

namespace demo_models {

// Writes tovik_climb_data.json, tovik_climb_audio.json, tovik_cover_data.json and
// tovik_cover_rules.json under <root>/assets/models; false when one failed.
bool write_climb_cover_records(const std::filesystem::path& root);

}  // namespace demo_models
