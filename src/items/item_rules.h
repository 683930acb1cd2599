#pragma once
// ItemRules: the tuning numbers the items share and the formulas built on them: the magnet's pull, the
// fan's cone, the perfume's wind and reach, the rocket's fuel and launch climb. Static, never made.
#include "engine/core/math.h"

namespace woolbane {

class ItemRules {
public:
    ItemRules() = delete;

    static constexpr float MAGNET_RADIUS = 4.0f;                      // m
    static constexpr int MAGNET_MAX_TARGETS = 4;
    static constexpr float FAN_RADIUS = 4.0f;                         // m
    static constexpr float FAN_HALF_ANGLE = 409.0f / 4096.0f * engine::TAU;   // 35.947 degrees
    static constexpr float PERFUME_BLOW_MAX = 18204.0f / 4096.0f;     // s
    static constexpr float LETTUCE_RADIUS = 6.0f;                     // m
    static constexpr float LETTUCE_EAT_TIME = 3.0f;                   // s
    static constexpr float LETTUCE_RESPAWN_TIME = 10.0f;              // s
    static constexpr float SHEEP_CALL_RADIUS = 8.0f;                  // m
    static constexpr float GHOST_BOO_RADIUS = 5.0f;                   // m
    static constexpr float ROCKET_LAUNCH_TIME = 3358.0f / 4096.0f;    // s

    // The fan's reach: from 1 m below to 3 m above the fan, 4 m around it, within the half angle of
    // where it points (a point at the fan itself is always inside).
    static constexpr float FAN_BELOW = 1.0f, FAN_ABOVE = 3.0f;
    static bool in_fan_cone(const engine::Vec3& origin, const engine::Vec3& forward, const engine::Vec3& point);

    // The magnet's pull: 6.0 at 0.6 m, falling off with the square of the distance left to 4 m; none
    // closer than 0.6 m or beyond 4 m.
    static constexpr float MAGNET_MIN_DISTANCE = 0.6f, MAGNET_MAX_STRENGTH = 6.0f;
    static float magnet_strength(float distance);

    // The perfume's wind time, up while blown and down otherwise, and how far its scent reaches.
    static constexpr float PERFUME_METRES_PER_SECOND = 4.5f;
    static float perfume_blow_step(float time, bool blown, double delta);
    static float perfume_distance(float blow_time);

    // The rocket's fuel burns twice as fast boosted; its launch climb slows to nothing.
    static constexpr float ROCKET_BOOST_BURN = 2.0f;
    static float rocket_fuel_step(float fuel, bool boosted, double delta);
    static float rocket_launch_velocity(float time);
};

}  // namespace woolbane
