#pragma once
// WorldItemContract: what the level builds use of an item object (GameItem) they placed in the world.
// The item node derives from it; the builds find it with dynamic_cast.
#include "engine/core/math.h"

namespace woolbane {

class WorldItemContract {
public:
    virtual ~WorldItemContract() = default;
    // Where the item returns to; the builds set it to the placed world position.
    virtual engine::Vec3 home_position() const = 0;
    virtual void set_home_position(const engine::Vec3& position) = 0;
};

}  // namespace woolbane
