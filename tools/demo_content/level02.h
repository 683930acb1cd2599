#pragma once
// The second demo level, lvl_02: a snowy valley built by the data-driven level build.
#include <filesystem>

namespace demo {

// Writes the level's meshes, data files and print textures below `root`; false when a file failed.
bool write_level02(const std::filesystem::path& root);

}  // namespace demo
