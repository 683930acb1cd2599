#pragma once
// ClimbZoneContract: what the wolf's climb asks of a climbable wall (a box in front of it, from the
// level's climb file): whether a point lies in it, its world box, which way the wall faces, whether
// its top edge holds the wolf, and the level's climbing rules. The zone node derives from it; the climb
// finds it with dynamic_cast on the zone it holds.
#include <cmath>

#include "contracts/climb_rules.h"
#include "engine/core/math.h"

namespace woolbane {

class ClimbZoneContract {
public:
    static constexpr const char* GROUP = "climb_zones";
    static constexpr float DEFAULT_TOLERANCE = 0.02f;

    virtual ~ClimbZoneContract() = default;

    // The point lies in the zone's box grown by `tolerance` on every side.
    virtual bool contains(const engine::Vec3& point, float tolerance = DEFAULT_TOLERANCE) const = 0;
    // The world box.
    virtual engine::Aabb bounds() const = 0;
    // Radians; the wolf climbing faces -heading.
    virtual float heading() const = 0;
    // (-sin heading, 0, cos heading): the horizontal unit vector from the wolf into the wall.
    engine::Vec3 wall_direction() const { return {-std::sin(heading()), 0.0f, std::cos(heading())}; }
    // (-cos heading, 0, -sin heading): the wolf's right on the wall.
    engine::Vec3 wall_right() const { return {-std::cos(heading()), 0.0f, -std::sin(heading())}; }
    // The top edge holds the climbing wolf (it never climbs over the top by height).
    virtual bool clamp_top() const = 0;
    virtual const ClimbRules& rules() const = 0;
};

}  // namespace woolbane
