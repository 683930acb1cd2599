#pragma once
// FlightArc: a flight along the quadratic curve through a start point (at t = 0), a middle point (at
// t = 0.5) and an end point (at t = 1), with the time flown so far: every launched flight of the game
// (a seesaw's throw of the wolf, a sheep or a rock).
#include "engine/core/math.h"

namespace woolbane {

struct FlightArc {
    double time = 0.0;
    engine::Vec3 start{0.0f};
    engine::Vec3 middle{0.0f};
    engine::Vec3 end{0.0f};

    // start + (4 middle - 3 start - end) t + 2 (start + end - 2 middle) t².
    static engine::Vec3 point(const engine::Vec3& start, const engine::Vec3& middle, const engine::Vec3& end, float t) {
        return start + (4.0f * middle - 3.0f * start - end) * t + 2.0f * (start + end - 2.0f * middle) * (t * t);
    }
    engine::Vec3 point(float t) const { return point(start, middle, end, t); }
};

}  // namespace woolbane
