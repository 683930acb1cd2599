#pragma once
// DuloFlockNavigation: the guard's local detour round the sheep in its way, which its probes ignore.
// Around every sheep near the guard it places eight candidate points, links every pair whose segment
// keeps clear of the sheep, and takes the cheapest chain whose legs the guard can also walk. A
// class of static operations.
#include <functional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"

namespace engine { class Node; }

namespace woolbane {

class DuloFlockNavigation {
public:
    DuloFlockNavigation() = delete;

    static constexpr const char* SHEEP_GROUP = "sheep_targets";
    static constexpr float CLEARANCE = 1.1f;
    static constexpr float WAYPOINT_RADIUS = 1.22f;
    static constexpr int CANDIDATES_PER_SHEEP = 8;
    static constexpr float SHEEP_REACH = 12.0f;          // only sheep this near the guard get candidates
    static constexpr float MAX_HEIGHT_DIFFERENCE = 1.5f;  // sheep farther above or below are no obstacles
    static constexpr float DESTINATION_SLACK = 0.3f;      // nor is a sheep this near the destination
    static constexpr int MAX_ATTEMPTS = 32;

    // What the detour asks of the guard.
    struct Guard {
        engine::Vec3 position{0.0f};
        const nlohmann::json& authorized;                                  // raw boxes, ground plan
        std::function<bool(const engine::Vec3&, const engine::Vec3&)> clear_move;
    };

    // The positions of the sheep that can stand in the guard's way: the visible members of
    // "sheep_targets" in the guard's world that are on a collision layer and carried by no one (a
    // lifted sheep keeps its layer, so its carrier and its disabled shape tell).
    static std::vector<engine::Vec3> sheep_positions(const engine::Node& guard);

    // World points ending at `destination`, empty when no way was found.
    static std::vector<engine::Vec3> route(const Guard& guard, const engine::Vec3& destination,
                                           const std::vector<engine::Vec3>& sheep);
    // Whether the segment keeps CLEARANCE from every obstacle in the ground plane; a segment that
    // starts too close to one but leads away from it is clear of that one.
    static bool clear_segment(const engine::Vec3& start, const engine::Vec3& end,
                              const std::vector<engine::Vec3>& obstacles);
};

}  // namespace woolbane
