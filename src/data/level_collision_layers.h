#pragma once
// The collision layers a level's collision uses (bit values), shared by everything that builds or
// queries level collision.
#include <cstdint>

namespace woolbane {

struct LevelCollisionLayers {
    // World solids: ground and support rays are cast against these.
    static constexpr uint32_t WORLD = 1;
    // Collision for the camera arm only.
    static constexpr uint32_t CAMERA = 2;
    // What the wolf's camera pivot meets: world solids and camera collision.
    static constexpr uint32_t CAMERA_PIVOT_MASK = WORLD | CAMERA;
    // Boundaries that only the wolf meets.
    static constexpr uint32_t WOLF_BOUNDARY = 8;
};

}  // namespace woolbane
