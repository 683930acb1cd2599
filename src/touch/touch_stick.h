#pragma once
// TouchStick: what the on-screen stick gives for a knob deflection v (the knob's offset over its
// travel, at most 1 long). In play it is an analogue push of the four movement actions, with a dead
// zone rescaled so that the output starts from zero at its edge; in menus it steps like arrow keys,
// along its dominant axis only.
#include "engine/core/math.h"
#include "engine/input/key.h"

namespace woolbane {

class TouchStick {
public:
    static constexpr float DEAD_ZONE = 0.15f;          // of the travel, in play
    static constexpr float MENU_STEP_THRESHOLD = 0.4f; // of the travel, in menus

    struct Strengths {
        float move_left = 0.0f;
        float move_right = 0.0f;
        float move_forward = 0.0f;   // up on the screen
        float move_backward = 0.0f;
    };

    // (p - origin) over the travel in pixels, shortened to length 1.
    static engine::Vec2 deflection(engine::Vec2 origin, engine::Vec2 p, float travel);
    // The play output: zero inside the dead zone, else v's direction times (|v| - dead zone) / (1 - dead zone).
    static engine::Vec2 game_output(engine::Vec2 v);
    static Strengths strengths(engine::Vec2 output);
    // The arrow the stick holds in menus: None until |v| passes the threshold, then the sign of the
    // larger component alone (x only when |x| > |y|).
    static engine::Key menu_arrow(engine::Vec2 v);
};

}  // namespace woolbane
