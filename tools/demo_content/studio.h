#pragma once
// The studio stand-in: a small lit stage with two doors, one back into the demo level and one into
// the snowy valley, until the studio hub is built.
#include <filesystem>

namespace demo {

// Writes the stage's meshes, its manifest (the wolf's spawn point) and its scene below `root`; false
// when a file failed.
bool write_studio(const std::filesystem::path& root);

}  // namespace demo
