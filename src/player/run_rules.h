#pragma once
// RunRules: the static rules of the wolf's run: the tapping rhythm, the speed ramp and the test for
// running into a wall.
#include "engine/core/math.h"

namespace woolbane {

class RunRules {
public:
    RunRules() = delete;

    static constexpr float TAP_MIN = 409.0f / 4096.0f;            // a sooner tap breaks the rhythm
    static constexpr float TAP_MAX = 3072.0f / 4096.0f;           // an older last tap breaks it
    static constexpr float RECOVER_IDLE_TIME = 20480.0f / 4096.0f;
    static constexpr float RUN_ACCELERATION = 12.0f;
    static constexpr float RUN_DECELERATION = 12.0f;
    static constexpr float TURN_SPEED = 3413.0f * engine::TAU / 4096.0f;   // rad/s
    static constexpr float IMPACT_HEIGHT = 0.7f;
    static constexpr float IMPACT_COSINE = 0.5f;
    static constexpr float MIN_NORMAL_LENGTH_SQUARED = 0.0001f;

    struct TapResult {
        float timer = 0.0f;
        bool active = false;
    };
    static TapResult run_tap_check(float timer, bool active, bool pressed);
    static float run_speed_step(float speed, bool active, float maximum, float delta);
    static bool is_run_crash(const engine::Vec3& motion, const engine::Vec3& normal, float contact_height,
                             float maximum_speed, bool exempt = false);
};

}  // namespace woolbane
