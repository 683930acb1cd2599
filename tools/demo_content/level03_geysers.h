#pragma once
// Level 03's geysers: an entry geyser on the quarry floor left of the start whose output beside the
// ledge shoots the wolf up onto it, a boulder behind the entry that rolls into it and corks it, and in
// the back right a pool with a whirlpool that feeds a second output, with a sheep grazing by it.
#include <filesystem>

namespace demo {

// Adds the geysers' entities, models and rock to the level's files written by write_level03 (read
// back and merged, so the other content of the level stays), and writes geysers.json and the
// geysers' sounds in ai_audio.json; false when a file failed.
bool write_level03_geysers(const std::filesystem::path& root);

}  // namespace demo
