#pragma once
// FrozenRiverContract: what the wolf's water mode asks of an icy river (a member of "frozen_rivers"
// under the level root) when the wolf freezes in it. The river that takes the frozen wolf moves it
// along its current to its crane, which sets it down on the shore and hands it back to the water mode
// (WolfMotionMode::begin_shore); while it owns the wolf the water mode only keeps the ice on it.
#include "engine/core/math.h"

namespace engine { class Node; }

namespace woolbane {

class FrozenRiverContract {
public:
    static constexpr const char* GROUP = "frozen_rivers";

    virtual ~FrozenRiverContract() = default;
    // Whether `point` lies over one of the river's water boxes (x and z only).
    virtual bool contains(const engine::Vec3& point) const = 0;
    // Takes the frozen `actor` as cargo; false when it already carries it or the actor is outside its water.
    virtual bool register_actor(engine::Node& actor) = 0;
    // Whether `actor` is the river's cargo or hangs on its crane.
    virtual bool owns(const engine::Node& actor) const = 0;
};

}  // namespace woolbane
