#pragma once
// LevelEnvironmentContract: what the wolf uses of its level's environment (the node "LevelEnvironment"
// under the level root): whether a point lies over water, where the void test does not apply, and
// where to put the camera for a death in the water. The environment node derives from it; the wolf
// finds it with dynamic_cast. A level without one has no water and no death camera.
#include <optional>

#include "engine/core/math.h"

namespace woolbane {

class LevelEnvironmentContract {
public:
    static constexpr const char* NODE_NAME = "LevelEnvironment";

    virtual ~LevelEnvironmentContract() = default;
    virtual bool over_water(const engine::Vec3& point) const = 0;
    // A camera position with a clear view of `target`; none when the environment offers no such place.
    virtual std::optional<engine::Vec3> clear_death_camera(const engine::Vec3& target) const { return std::nullopt; }
};

}  // namespace woolbane
