#pragma once
// The third demo level, lvl_03: a quarry with a seesaw, built by the data-driven level build.
#include <filesystem>

namespace demo {

// Writes the level's meshes, data files and scene below `root`; false when a file failed.
bool write_level03(const std::filesystem::path& root);

}  // namespace demo
