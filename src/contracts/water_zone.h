#pragma once
// WaterZone: one box of a level's water, as the level environment hands it out: its raw corners
// (centimetres, y down, z mirrored) and its flag bits. Callers compare zones as whole records. The
// top of the water is the smallest raw y, its bottom the largest.
#include <cstdint>

#include "engine/core/math.h"

namespace woolbane {

struct WaterZone {
    static constexpr float RAW_TO_METRES = 0.01f;
    // --- flag bits ---
    static constexpr int64_t SLOW_CURRENT = int64_t(1) << 23;
    static constexpr int64_t FREEZING = int64_t(1) << 24;
    static constexpr int64_t NO_SURFACE = int64_t(1) << 25;   // FREEZING has no effect
    static constexpr int64_t FAST_CURRENT = int64_t(1) << 26;
    static constexpr int64_t CURRENT_WEST = int64_t(1) << 27;   // toward world -x
    static constexpr int64_t CURRENT_EAST = int64_t(1) << 28;   // toward world +x, wins over west
    static constexpr int64_t CURRENT_SOUTH = int64_t(1) << 29;  // toward world +z
    static constexpr int64_t CURRENT_NORTH = int64_t(1) << 30;  // toward world -z, wins over south

    engine::Vec3 min{0.0f};   // raw
    engine::Vec3 max{0.0f};   // raw
    int64_t flags = 0;

    bool operator==(const WaterZone&) const = default;

    // World heights of the water's top and bottom.
    float top() const { return -min.y * RAW_TO_METRES; }
    float bottom() const { return -max.y * RAW_TO_METRES; }
    // The world box, bounds included on every axis; with `height` false only x and z count.
    bool holds(const engine::Vec3& p, bool height = true) const {
        const float x0 = min.x * RAW_TO_METRES, x1 = max.x * RAW_TO_METRES;
        const float z0 = -max.z * RAW_TO_METRES, z1 = -min.z * RAW_TO_METRES;
        const bool in_plan = x0 <= p.x && p.x <= x1 && z0 <= p.z && p.z <= z1;
        return in_plan && (!height || (bottom() <= p.y && p.y <= top()));
    }
    // Freezing water that has a surface.
    bool freezes() const { return (flags & FREEZING) && !(flags & NO_SURFACE); }

    // --- the current ---
    static constexpr float SLOW_CURRENT_SPEED = 1.0f;
    static constexpr float FAST_CURRENT_SPEED = 4.0f;
    static constexpr float PLAIN_CURRENT_SPEED = 2.0f;    // neither the slow nor the fast bit
    static constexpr float DIAGONAL_SCALE = 0.71f;       // each axis of a current along a diagonal
    // The horizontal velocity of the current that `flags` describe; zero without a direction bit.
    static engine::Vec3 water_current(int64_t flags) {
        float speed = (flags & SLOW_CURRENT) ? SLOW_CURRENT_SPEED : (flags & FAST_CURRENT) ? FAST_CURRENT_SPEED
                                                                                            : PLAIN_CURRENT_SPEED;
        const bool along_x = flags & (CURRENT_WEST | CURRENT_EAST);
        const bool along_z = flags & (CURRENT_SOUTH | CURRENT_NORTH);
        if (along_x && along_z) speed *= DIAGONAL_SCALE;
        const float x = (flags & CURRENT_EAST) ? speed : (flags & CURRENT_WEST) ? -speed : 0.0f;
        const float z = (flags & CURRENT_NORTH) ? -speed : (flags & CURRENT_SOUTH) ? speed : 0.0f;
        return engine::Vec3(x, 0.0f, z);
    }
};

}  // namespace woolbane
