// The piranhas' paths and their swimming.
#include "mechanics/piranha_school.h"

#include <algorithm>
#include <cmath>

#include "data/game_space.h"
#include "models/original_cinematic_actor.h"

namespace woolbane {

namespace {

constexpr float MIN_LENGTH = 1e-6f;

// swim comes here on every step, so a clip is requested only when it differs from the current one.
void show_clip(OriginalCinematicActor& visual, const char* clip) {
    if (visual.idle_clip != clip) visual.idle(clip);
}

}  // namespace

void PiranhaSchool::add(OriginalCinematicActor& visual, const WaterZone& zone) {
    engine::Vec3 at = visual.global_position();
    at.y = zone.top();
    visual.set_global_position(at);
    visual.idle(SWIM_CLIP);
    Fish f;
    f.visual = engine::WeakRef<OriginalCinematicActor>(&visual);
    f.zone = zone;
    f.target = at;
    // Adding to the vector can move its elements, so a Fish pointer or reference taken earlier may
    // no longer be valid after this.
    fish.push_back(std::move(f));
    pick_target(fish.back(), false);
}

void PiranhaSchool::pick_target(Fish& f, bool allow_leap) {
    OriginalCinematicActor* visual = f.visual.get();
    // If the model is gone, the new path starts at the previous target.
    const engine::Vec3 start = visual ? visual->global_position() : f.target;
    engine::Vec3 target = start;
    // The draws are capped because a small zone may hold no point far enough away; the last draw
    // is then used although it is too near. Offsets of 5 m and 5 m give 50 and pass, while 7 m and
    // 0 m give 49 and are drawn again.
    for (int i = 0; i < TARGET_DRAWS; ++i) {
        // The zone's bounds are raw, so the point is drawn in raw units and converted before any
        // distance in metres is taken.
        const engine::Vec3 raw(rng.randf_range(f.zone.min.x, f.zone.max.x),
                               f.zone.min.y + rng.randf_range(TARGET_DEPTH_MIN_RAW, TARGET_DEPTH_MAX_RAW),
                               rng.randf_range(f.zone.min.z, f.zone.max.z));
        target = GameSpace::original_point(raw);
        const float dx = target.x - start.x, dz = target.z - start.z;
        if (dx * dx + dz * dz >= MIN_TARGET_DISTANCE_SQUARED) break;
    }
    f.start = start;
    f.target = target;
    // When leaps are not allowed no number is drawn here, so the random sequence does not advance.
    f.leaping = allow_leap && rng.randi_range(0, LEAP_CHANCE_SIDES - 1) == LEAP_CHANCE_SIDES - 1;
    f.points = f.leaping ? leap_path(start, target, f.zone.top()) : std::vector<engine::Vec3>{start, target};
    // The duration comes from the finished path, detour to the surface included: 10 m takes 2 s.
    f.duration = path_length(f.points) / SPEED;
    f.time = 0.0;
    if (visual) show_clip(*visual, SWIM_CLIP);
}

std::vector<engine::Vec3> PiranhaSchool::leap_path(const engine::Vec3& start, const engine::Vec3& target, float top) {
    const engine::Vec3 line = target - start;
    const float distance = glm::length(line);
    // Half of what the leap leaves over comes before it. For a distance of 11 m the skim is 3 m,
    // so the middle points lie 3 m and 8 m along the line. At 5 m or less the skim is 0 and the
    // leap begins at the start.
    const float skim = std::max(0.0f, (distance - LEAP_LENGTH) * 0.5f);
    // A target on the start has no direction: the leap stays above the start.
    const engine::Vec3 d = distance > MIN_LENGTH ? line / distance : engine::Vec3(0.0f);
    engine::Vec3 a = start + d * skim, b = start + d * (skim + LEAP_LENGTH);
    a.y = b.y = top - LEAP_DEPTH;
    return {start, a, b, target};
}

double PiranhaSchool::path_length(const std::vector<engine::Vec3>& points) {
    double total = 0.0;
    for (size_t i = 1; i < points.size(); ++i) total += glm::length(points[i] - points[i - 1]);
    return total;
}

engine::Vec3 PiranhaSchool::point_along(const std::vector<engine::Vec3>& points, double distance, size_t* segment) {
    if (segment) *segment = 0;
    if (points.empty()) return engine::Vec3(0.0f);
    if (points.size() == 1) return points[0];
    double left = std::max(0.0, distance);
    for (size_t i = 1; i < points.size(); ++i) {
        const double length = glm::length(points[i] - points[i - 1]);
        const bool last = i + 1 == points.size();
        // The last segment takes whatever distance is left. With segments of 3, 5 and 4 m, a
        // distance of 6 m leaves 3 m for segment 1, at t = 0.6.
        if (left <= length || last) {
            if (segment) *segment = i - 1;
            // Coinciding points would otherwise lead to a division by zero.
            if (length < MIN_LENGTH) return points[i];
            const float t = float(std::min(1.0, left / length));
            return points[i - 1] + (points[i] - points[i - 1]) * t;
        }
        left -= length;
    }
    return points.back();
}

void PiranhaSchool::swim(double delta, const Fish* skip) {
    for (Fish& f : fish) {
        // The skipped piranha's time stands still and its path is kept. If its model is moved
        // meanwhile, pick_target has to be called before it swims again, or it jumps back to the
        // old path.
        if (&f == skip) continue;
        OriginalCinematicActor* visual = f.visual.get();
        if (!visual) continue;
        f.time += delta;
        size_t segment = 0;
        const engine::Vec3 at = point_along(f.points, SPEED * f.time, &segment);
        visual->set_global_position(at);
        // Segment 1 of a leaping path is the stretch between its two middle points.
        show_clip(*visual, f.leaping && segment == 1 ? LEAP_CLIP : SWIM_CLIP);
        if (segment + 1 < f.points.size()) {
            const engine::Vec3 d = f.points[segment + 1] - f.points[segment];
            // A segment with almost no horizontal part gives no heading, so the old yaw is kept.
            // Yaw 0 points along +z, and a segment along +x gives a quarter turn.
            if (d.x * d.x + d.z * d.z > MIN_LENGTH) {
                engine::Vec3 r = visual->rotation();
                r.y = std::atan2(d.x, d.z);
                visual->set_rotation(r);
            }
        }
        // This comes after the move, so the piranha is at its path's end when the next path takes
        // its start from the model.
        if (f.time >= f.duration) pick_target(f, true);
    }
}

}  // namespace woolbane
