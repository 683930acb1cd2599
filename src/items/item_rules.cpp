// ItemRules: the items' shared formulas.
#include "items/item_rules.h"

#include <algorithm>
#include <cmath>

namespace woolbane {

namespace {

// The formulas are pure functions of their arguments: the callers keep times and fuel and pass
// them back in at the next step. Results are clamped at their limits, so a long step cannot
// overshoot. This threshold is a squared length, which makes it 1 cm on the floor.
constexpr float NEAR_ORIGIN_SQUARED = 0.0001f;
// The launch climb in raw units per second, turned into metres per second.
constexpr float LAUNCH_SCALE = 2000.0f / 2752.0f * 4096.0f * 0.01f;

}  // namespace

bool ItemRules::in_fan_cone(const engine::Vec3& origin, const engine::Vec3& forward, const engine::Vec3& point) {
    engine::Vec3 d = point - origin;
    if (d.y < -FAN_BELOW || d.y > FAN_ABOVE) return false;
    d.y = 0.0f;
    const float squared = glm::dot(d, d);
    if (squared > FAN_RADIUS * FAN_RADIUS) return false;
    // Tested before the direction, so a point at the fan counts even when forward has no length.
    if (squared < NEAR_ORIGIN_SQUARED) return true;
    const float length = glm::length(forward);
    if (length <= 0.0f) return false;
    return glm::dot(forward / length, d / std::sqrt(squared)) >= std::cos(FAN_HALF_ANGLE);
}

float ItemRules::magnet_strength(float distance) {
    if (distance > MAGNET_RADIUS || distance < MAGNET_MIN_DISTANCE) return 0.0f;
    const float left = MAGNET_RADIUS - distance, span = MAGNET_RADIUS - MAGNET_MIN_DISTANCE;
    // At 2.3 m, left is 1.7 and span 3.4, so the pull is 2.89 * 6 / 11.56 = 1.5, a quarter of the
    // maximum.
    return left * left * MAGNET_MAX_STRENGTH / (span * span);
}

float ItemRules::perfume_blow_step(float time, bool blown, double delta) {
    const float next = time + (blown ? float(delta) : -float(delta));
    return std::clamp(next, 0.0f, PERFUME_BLOW_MAX);
}

// The capped time limits the reach to just under 20 m.
float ItemRules::perfume_distance(float blow_time) { return std::min(blow_time, PERFUME_BLOW_MAX) * PERFUME_METRES_PER_SECOND; }

float ItemRules::rocket_fuel_step(float fuel, bool boosted, double delta) {
    return std::max(0.0f, fuel - float(delta) * (boosted ? ROCKET_BOOST_BURN : 1.0f));
}

// Starts at about 24.4 m/s at time 0 and falls in a straight line; past the launch time it stays 0
// instead of turning into a descent.
float ItemRules::rocket_launch_velocity(float time) { return std::max(0.0f, (ROCKET_LAUNCH_TIME - time) * LAUNCH_SCALE); }

}  // namespace woolbane
