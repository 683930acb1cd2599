// OriginalPathFollower: segments begun and stepped in whole numbers.
#include "data/original_path_follower.h"

#include <algorithm>
#include <cmath>

namespace woolbane {

void OriginalPathFollower::start(const std::vector<engine::Vec3>& path, double speed_per_second) {
    points = path;
    // For example, 2.0 is stored as 200 and 0.125 as 13.
    speed = std::llround(speed_per_second * SPEED_SCALE);   // halves away from zero
    from_index = 0;
    to_index = 1;
    fraction = 0;
    rate = 0;
    position = points.empty() ? engine::Vec3(0.0f) : points.front();
    if (has_segment()) begin_segment();
}

void OriginalPathFollower::begin_segment() {
    const engine::Vec3& from = points[size_t(from_index)];
    const engine::Vec3& to = points[size_t(to_index)];
    const int64_t distance = int64_t(glm::length(to - from));
    // With length 500 and speed 200 this gives 2500 ms, and the rate becomes 4194304 / 2500 =
    // 1677. The inner limit prevents division by zero at speed 0, the outer one does so for
    // coinciding points.
    const int64_t milliseconds = std::max<int64_t>(1, distance * 1000 / std::max<int64_t>(1, speed));
    rate = RATE_NUMERATOR / milliseconds;
    fraction = 0;
    const engine::Vec3 d = from - to;
    heading = -std::atan2(d.x, d.z);
}

OriginalPathFollower::Result OriginalPathFollower::step(int64_t milliseconds) {
    if (!has_segment()) return Result::END;
    const engine::Vec3& from = points[size_t(from_index)];
    const engine::Vec3& to = points[size_t(to_index)];
    // Uses the fraction left by earlier calls, so the advance below shows in the position one step
    // later, and the first step after start() still reports the first point.
    position = from + (to - from) * (float(fraction) / float(FRACTION_ONE));
    // In 64 bits: a short segment's rate times a long step passes 2^31.
    fraction += rate * std::max<int64_t>(0, milliseconds) / RATE_MILLISECONDS;
    if (fraction < FRACTION_ONE) return Result::ON_SEGMENT;
    if (size_t(to_index) + 1 >= points.size()) {
        // The fraction stays at or above FRACTION_ONE, so with a zero rate further steps keep
        // answering END without advancing.
        rate = 0;
        return Result::END;
    }
    ++from_index;
    ++to_index;
    // Resets the fraction to 0, so overshoot past the corner is not carried into the next segment.
    begin_segment();
    return Result::NEXT_SEGMENT;
}

}  // namespace woolbane
