#pragma once
// GeyserJetRules: how fast a jet throws an actor up its line. The line runs from a to b; the speed
// falls with the distance from a (k = floor(4000 / max(1, |b - a| in cm)), speed = B - k d clamped to
// 0..20 m/s, B = 40 for the wolf and 25 for anything else), so the wolf slows to 0 at the top of its
// line and the others hover part-way up. The wolf coming out of an entry is held until it has grown
// back to half its size in "geyser_out" (the emergence delay), then ramps up over JET_RAMP_SECONDS.
#include "engine/core/math.h"

namespace engine { struct Clip; }

namespace woolbane {

class GeyserJetRules {
public:
    GeyserJetRules() = delete;

    static constexpr double JET_RAMP_SECONDS = 0.45;
    static constexpr float WOLF_BASE_SPEED = 40.0f;
    static constexpr float OTHER_BASE_SPEED = 25.0f;
    static constexpr float MAX_SPEED = 20.0f;
    static constexpr float SLOPE_SCALE = 4000.0f;
    static constexpr float CENTIMETRES = 100.0f;
    static constexpr float STEER_SPEED = 2.5f;          // the wolf's move input, m/s
    static constexpr float EMERGED_SCALE = 0.5f;        // "grown back" on joint_01's scale track
    static constexpr const char* EMERGENCE_JOINT = "joint_01";

    // k of a line from a to b.
    static int slope(const engine::Vec3& a, const engine::Vec3& b);
    // The speed along the line of an actor at `at`, before the wolf's ramp.
    static float speed(bool wolf, const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& at);
    // smoothstep(0, 1, clamp((time - delay) / JET_RAMP_SECONDS, 0, 1)).
    static float ramp(double time, double delay);
    // The unit vector from a to b times `speed`; zero for a line of no length.
    static engine::Vec3 along(const engine::Vec3& a, const engine::Vec3& b, float speed);
    // The time of the first key of the clip's joint_01 scale track whose smallest component is at
    // least EMERGED_SCALE; 0 without such a track or key (or without the clip).
    static double emergence_delay(const engine::Clip* clip);
};

}  // namespace woolbane
