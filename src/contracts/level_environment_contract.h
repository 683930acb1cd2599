#pragma once
// LevelEnvironmentContract: what the wolf and the creatures use of their level's environment (the node
// "LevelEnvironment" under the level root, a member of "water_regions"): the water box holding a
// point, whether a point lies over water, where the void test does not apply, and where to put the
// camera for a death in the water. The environment node derives from it; callers find it with
// dynamic_cast. A level without one has no water and no death camera.
#include <optional>

#include "contracts/water_zone.h"
#include "engine/core/math.h"

namespace woolbane {

class LevelEnvironmentContract {
public:
    static constexpr const char* NODE_NAME = "LevelEnvironment";
    static constexpr const char* WATER_GROUP = "water_regions";

    virtual ~LevelEnvironmentContract() = default;
    virtual bool over_water(const engine::Vec3& point) const = 0;
    // The first water box, in data order, holding `point` (bounds included); none out of the water.
    virtual std::optional<WaterZone> water_at(const engine::Vec3& point) const { return std::nullopt; }
    // A camera position with a clear view of `target`; none when the environment offers no such place.
    virtual std::optional<engine::Vec3> clear_death_camera(const engine::Vec3& target) const { return std::nullopt; }
};

}  // namespace woolbane
