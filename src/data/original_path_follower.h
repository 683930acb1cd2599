#pragma once
// OriginalPathFollower: a point moved along a polyline at a given speed, computed in the whole-number
// arithmetic of the exported levels, reporting each change of segment (the tutorial's race uses two).
// Every truncation is part of its pace: a segment takes slightly longer than its nominal time.
//
// start -> ON_SEGMENT ... NEXT_SEGMENT ... -> END on the last segment; start again restarts it.
// With fewer than two points it answers END at its only point (or the origin) and reads nothing more.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace woolbane {

class OriginalPathFollower {
public:
    enum class Result { ON_SEGMENT, NEXT_SEGMENT, END };

    static constexpr int64_t FRACTION_ONE = 4096;        // a whole segment, in 4096ths
    static constexpr int64_t RATE_MILLISECONDS = 1024;   // `rate` is the advance per this many ms
    static constexpr int64_t RATE_NUMERATOR = FRACTION_ONE * RATE_MILLISECONDS;
    static constexpr double SPEED_SCALE = 100.0;         // hundredths of the caller's unit

    // The polyline in the caller's units (raw centimetres for the race).
    std::vector<engine::Vec3> points;
    int64_t speed = 0;          // caller units per second × 100 ... read when a segment begins
    int from_index = 0;
    int to_index = 1;
    int64_t rate = 0;           // advance of `fraction` per 1024 ms
    int64_t fraction = 0;       // progress along the segment in 4096ths
    engine::Vec3 position{0.0f};
    float heading = 0.0f;       // yaw facing along the current segment

    void start(const std::vector<engine::Vec3>& path, double speed_per_second);
    // Advances by a whole number of milliseconds (a negative count counts as 0).
    Result step(int64_t milliseconds);

private:
    void begin_segment();
    bool has_segment() const { return points.size() >= 2; }
};

}  // namespace woolbane
