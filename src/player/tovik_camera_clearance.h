#pragma once
// TovikCameraClearance: keeps the eye of the wolf's camera out of the wolf. The spring arm stops the
// camera short of whatever stands behind the wolf; against a fence or a wall close behind it, that
// puts the eye inside the wolf's own body, which then fills the screen. Once per frame, after the
// arm has placed the camera:
//   - when the arm's free reach is below MIN_EYE_DISTANCE (and the arm is longer than that), the eye
//     swings up over the wolf's head, the arm being tried at LIFT_STEP_DEGREES steeper each time, up
//     to MAX_DOWN_PITCH_DEGREES, and the first angle with reach enough is taken (else the one with
//     the longest reach);
//   - if even that eye is not clear of the wolf's capsule by BODY_CLEARANCE, it goes straight above
//     the pivot, as high as the scenery allows, looking down.
// The camera keeps looking at the pivot. A lifted camera goes back to the arm's own place as soon as
// the arm has room again. During deaths, cinematics, launches and a respawn's fade the camera belongs
// to whoever placed it and is left alone.
#include <functional>

#include "engine/core/math.h"


namespace woolbane {

class TovikController;

class TovikCameraClearance {
public:
    TovikCameraClearance() = delete;

    static constexpr float MIN_EYE_DISTANCE = 1.3f;        // metres from the pivot
    static constexpr float BODY_CLEARANCE = 0.3f;          // between the eye and the wolf's capsule
    static constexpr float LIFT_STEP_DEGREES = 10.0f;
    static constexpr float MAX_DOWN_PITCH_DEGREES = 85.0f;

    // Where the camera sits in the arm's own space: its rotation about the arm's x axis (positive
    // raises the eye) and its distance from the pivot along the rotated arm.
    struct Placement {
        float lift = 0.0f;      // radians
        float reach = 0.0f;     // metres
        bool overhead = false;  // straight above the pivot, looking down (lift brings the arm upright)
    };

    // The placement for an arm of `length` whose probe is free for `free_reach` metres at its own
    // angle (`pivot_pitch`, radians, negative looking down), given how far the probe gets at a lift
    // (`reach_at(lift)`), how far it gets straight up (`overhead_reach`), and whether the eye of a
    // placement is clear of the wolf's body (`clear_of_body`).
    // `eye_at(placement)` is the world point of the eye for a placement.
    static Placement choose(float length, float free_reach, float pivot_pitch,
                            const std::function<float(float lift)>& reach_at, float overhead_reach,
                            const std::function<bool(const Placement&)>& clear_of_body);

    // Places the wolf's camera for this frame (nothing without an arm, a camera or a physics world).
    static void apply(TovikController& wolf);

    // The distance from a point to the wolf's capsule surface (negative inside).
    static float distance_to_capsule(const engine::Vec3& point, const engine::Vec3& feet, float radius, float height);
};

}  // namespace woolbane
