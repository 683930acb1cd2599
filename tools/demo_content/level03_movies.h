#pragma once
// Level 03's movies: the intro, the mailbox's voiced hint and the boulder's rock movie, with the
// director's files, the boulder's movie trigger and the stone's camera shot.
#include <filesystem>

namespace demo {

// Writes the level's cinematic_triggers.json, import_audit.json and cinematics/sequence_<id>.json,
// gives the mailbox its placed box and the boulder its movie, and adds the intro to the camera
// catalogue's entry plans; run after the level and the catalogue are written. False when a file failed.
bool write_level03_movies(const std::filesystem::path& root);

}  // namespace demo
