#pragma once
// PiranhaSchool: the piranhas of a level, each a plain model swimming 5 m/s along short paths inside
// its water box: straight on to a point 2 to 4 m under the top, or, one time in three, skimming and
// then leaping through the surface on the way. The level environment owns the school, steps it and
// takes one piranha out of it while that one attacks the wolf.
#include <string>
#include <vector>

#include "contracts/water_zone.h"
#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "engine/scene/node.h"

namespace woolbane {

class OriginalCinematicActor;

class PiranhaSchool {
public:
    static constexpr float SPEED = 5.0f;                  // m/s along every path
    static constexpr int TARGET_DRAWS = 30;
    static constexpr float MIN_TARGET_DISTANCE_SQUARED = 50.0f;   // horizontal, about 7.07 m
    static constexpr float TARGET_DEPTH_MIN_RAW = 200.0f; // raw units under the water's top
    static constexpr float TARGET_DEPTH_MAX_RAW = 400.0f;
    static constexpr float LEAP_LENGTH = 5.0f;            // the part of a leaping path at the surface
    static constexpr float LEAP_DEPTH = 0.5f;             // the leap's middle points under the top
    static constexpr int LEAP_CHANCE_SIDES = 3;           // one draw in three leaps
    static constexpr const char* SWIM_CLIP = "pirana2";
    static constexpr const char* LEAP_CLIP = "pirana3";

    struct Fish {
        engine::WeakRef<OriginalCinematicActor> visual;
        WaterZone zone;
        engine::Vec3 start{0.0f};
        engine::Vec3 target{0.0f};
        std::vector<engine::Vec3> points;   // 2 or 4 world points
        bool leaping = false;
        double time = 0.0;                  // seconds since the path began
        double duration = 0.0;
    };

    // Adds a piranha swimming in `zone`: at that zone's top, idling "pirana2", on a first path
    // without a leap.
    void add(OriginalCinematicActor& visual, const WaterZone& zone);
    // A new path from where the piranha is.
    void pick_target(Fish& fish, bool allow_leap);
    // Every piranha but `skip` moves on along its path (a new one, leaps allowed, at its end).
    void swim(double delta, const Fish* skip = nullptr);
    // A leaping path from `start` to `target`: it skims to the middle of the way, runs the leap's
    // length just under the water's `top`, and dives on to the target.
    static std::vector<engine::Vec3> leap_path(const engine::Vec3& start, const engine::Vec3& target, float top);
    // The point `distance` metres along `points` (the last segment clamps at its end) and the index of
    // the segment it lies on.
    static engine::Vec3 point_along(const std::vector<engine::Vec3>& points, double distance, size_t* segment = nullptr);
    static double path_length(const std::vector<engine::Vec3>& points);

    std::vector<Fish> fish;   // in entity order
    engine::Rng rng;
};

}  // namespace woolbane
