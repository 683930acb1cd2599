// The wolf's run rules: rhythm, speed ramp and wall crash test.
#include "player/run_rules.h"

#include <cmath>

namespace woolbane {

RunRules::TapResult RunRules::run_tap_check(float timer, bool active, bool pressed) {
    // Checked before the press, so a tap after more than 0.75 s only starts a new rhythm. A tap at
    // 0.3 s makes the run active; one at 0.05 s restarts the timer and ends it.
    if (timer > TAP_MAX) return {0.0f, false};
    if (pressed) return {0.0f, timer >= TAP_MIN};
    return {timer, active};
}

float RunRules::run_speed_step(float speed, bool active, float maximum, float delta) {
    if (active) return engine::math::move_toward(speed, maximum, RUN_ACCELERATION * delta);
    return engine::math::move_toward(speed, 0.0f, RUN_DECELERATION * delta);
}

bool RunRules::is_run_crash(const engine::Vec3& motion, const engine::Vec3& normal, float contact_height,
                            float maximum_speed, bool exempt) {
    if (exempt) return false;
    const engine::Vec3 flat_motion(motion.x, 0.0f, motion.z);
    if (glm::length(flat_motion) < maximum_speed * 0.5f) return false;
    const engine::Vec3 flat_normal(normal.x, 0.0f, normal.z);
    // A nearly vertical normal belongs to a floor or ceiling and has no usable direction to
    // normalise.
    if (glm::dot(flat_normal, flat_normal) < MIN_NORMAL_LENGTH_SQUARED) return false;
    if (contact_height < IMPACT_HEIGHT) return false;
    // The normal points back at the wolf, hence the minus. A cosine of 0.5 accepts hits within 60
    // degrees of head-on.
    return glm::dot(glm::normalize(flat_motion), -glm::normalize(flat_normal)) >= IMPACT_COSINE;
}

}  // namespace woolbane
