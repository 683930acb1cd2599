#pragma once
// InventoryWheelRules: the constants of the item wheel and its two fixed-point rules, in the units of
// the earlier release: angles in 4096ths of a turn, positions on the logical 512 x 240 screen. The
// slots ride on an ellipse centred 150 units above the top of the screen (150 wide and 200 tall in
// radius) whose lowest arc shows; angle 3072, straight down, is the middle slot.
#include "engine/core/math.h"

namespace woolbane {

class InventoryWheelRules {
public:
    InventoryWheelRules() = delete;

    static constexpr int UNITS_PER_TURN = 4096;
    static constexpr int MIDDLE_ANGLE = 3072;
    static constexpr int SLOT_STEP = 341;                    // just under 30 degrees, not 4096 / 12
    static constexpr int TURN_RATE = 1024;                   // a quarter turn per second
    static constexpr double TURN_DURATION = double(SLOT_STEP) / TURN_RATE;
    static constexpr float SLIDE_CLOSED = -32.0f;            // drawn only while the offset is above this
    static constexpr float SLIDE_SPEED = 180.0f;             // units per second

    // The ellipse and the grey of the slots.
    static constexpr int FIXED_ONE = 4096;                   // sine and cosine in 4096ths
    static constexpr int CENTRE_X = 256;
    static constexpr int CENTRE_Y = -150;
    static constexpr int RADIUS_X = 150;
    static constexpr int RADIUS_Y = 200;
    static constexpr int BRIGHTEST = 128;                    // the grey byte of the middle slot
    static constexpr int DIMMEST = 48;                       // of every slot a step or more away
    static constexpr int FADE = 80;                          // from the brightest to the dimmest
    static constexpr float GREY_ONE = 128.0f;                // the byte that is full brightness

    // The logical point of a slot at `angle` (4096ths) on a wheel slid by `slide` units.
    static engine::Vec2 slot_position(double angle, float slide);
    // The grey factor of a slot at `angle`: 1 in the middle, 0.375 a step or more away.
    static float slot_brightness(double angle);
    static double to_radians(double units) { return units * engine::TAU / UNITS_PER_TURN; }
};

}  // namespace woolbane
