// InventoryWheelRules: the slot ellipse and the slot grey, in the earlier release's fixed point.
#include "inventory/inventory_wheel_rules.h"

#include <cmath>
#include <cstdint>

namespace woolbane {

namespace {
// Division rounding toward minus infinity, as an arithmetic shift of a negative number does.
int64_t floor_div(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
}  // namespace

engine::Vec2 InventoryWheelRules::slot_position(double angle, float slide) {
    const double a = to_radians(angle);
    const auto c = int64_t(std::trunc(std::cos(a) * FIXED_ONE));
    const auto s = int64_t(std::trunc(std::sin(a) * FIXED_ONE));
    const int64_t x = CENTRE_X + floor_div(c * RADIUS_X, FIXED_ONE);
    const int64_t y = CENTRE_Y - floor_div(s * RADIUS_Y, FIXED_ONE);
    return engine::Vec2(float(x), float(y) + slide);
}

float InventoryWheelRules::slot_brightness(double angle) {
    double d = std::fmod(angle - MIDDLE_ANGLE, double(UNITS_PER_TURN));
    if (d > UNITS_PER_TURN / 2) d -= UNITS_PER_TURN;
    if (d < -UNITS_PER_TURN / 2) d += UNITS_PER_TURN;
    d = std::fabs(d);
    int64_t grey = DIMMEST;
    if (d < SLOT_STEP) {
        const auto f = int64_t(std::trunc(d * FIXED_ONE / SLOT_STEP));
        grey = BRIGHTEST + floor_div(-FADE * f, FIXED_ONE);
    }
    return float(grey) / GREY_ONE;
}

}  // namespace woolbane
