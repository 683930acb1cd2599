#pragma once
// ClimbRules: the climbing rules of a level's climb file, which every climb zone of the level shares.
namespace woolbane {

// The climbing rules every zone of a level shares (the climb file's own fields).
struct ClimbRules {
    // Taken when the level's file lacks a value or gives an unusable one.
    static constexpr float DEFAULT_SPEED = 2.0f;               // m/s
    static constexpr float DEFAULT_ACCELERATION = 8.0f;        // m/s^2
    static constexpr float DEFAULT_DECELERATION = 10.0f;       // m/s^2
    static constexpr float DEFAULT_WALL_PUSH_SECONDS = 0.25f;

    static constexpr double MAX_VALUE = 1000.0;                // larger values are faults, not rules

    float speed = DEFAULT_SPEED;
    float acceleration = DEFAULT_ACCELERATION;
    float deceleration = DEFAULT_DECELERATION;
    float wall_push_seconds = DEFAULT_WALL_PUSH_SECONDS;
};

}  // namespace woolbane
