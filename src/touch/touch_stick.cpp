// TouchStick: deflection, the play output with its dead zone, and the menu arrow.
#include "touch/touch_stick.h"

#include <algorithm>
#include <cmath>

namespace woolbane {

using engine::Key;
using engine::Vec2;

Vec2 TouchStick::deflection(Vec2 origin, Vec2 p, float travel) {
    if (travel <= 0.0f) return Vec2(0.0f);
    Vec2 v = (p - origin) / travel;
    const float length = glm::length(v);
    // Shorter vectors keep their length, so a partial push stays partial; (108, 144) over a travel
    // of 90 is (1.2, 1.6), cut to (0.6, 0.8).
    if (length > 1.0f) v /= length;
    return v;
}

Vec2 TouchStick::game_output(Vec2 v) {
    const float length = glm::length(v);
    // Returning here also keeps a zero vector out of the division by length.
    if (length < DEAD_ZONE) return Vec2(0.0f);
    // A length of 0.575 gives (0.575 - 0.15) / 0.85 = 0.5, and full deflection gives 1.
    return v / length * ((length - DEAD_ZONE) / (1.0f - DEAD_ZONE));
}

TouchStick::Strengths TouchStick::strengths(Vec2 output) {
    return {std::max(-output.x, 0.0f), std::max(output.x, 0.0f), std::max(-output.y, 0.0f), std::max(output.y, 0.0f)};
}

Key TouchStick::menu_arrow(Vec2 v) {
    if (glm::length(v) <= MENU_STEP_THRESHOLD) return Key::None;
    if (std::abs(v.x) > std::abs(v.y)) return v.x > 0.0f ? Key::Right : Key::Left;
    // Ties land here: (0.5, -0.5) gives Up.
    return v.y > 0.0f ? Key::Down : Key::Up;
}

}  // namespace woolbane
