#pragma once
// Small text pieces shared by the input events' readable texts.
#include <cstdio>
#include <string>

#include "engine/core/math.h"

namespace engine::input_event_text {

inline std::string vec_text(Vec2 v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%g, %g)", double(v.x), double(v.y));
    return buf;
}

inline const char* pressed_text(bool pressed) { return pressed ? "pressed" : "released"; }

}  // namespace engine::input_event_text
