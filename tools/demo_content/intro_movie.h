#pragma once
// The demo level's intro movie and the camera catalogue that opens the level with it.
#include <filesystem>

#include "engine/core/math.h"

namespace demo {

// Where the movie meets the level: the wolf's start and facing (4096ths of a turn).
struct IntroPlaces {
    engine::Vec3 wolf_start{0.0f};
    int wolf_yaw_units = 0;
};

// Writes assets/cinematics/lvl_01_intro/sequence.json and assets/cinematics/camera_catalog.json
// below `root`; false when a file failed.
bool write_intro_movie(const std::filesystem::path& root, const IntroPlaces& places);

}  // namespace demo
