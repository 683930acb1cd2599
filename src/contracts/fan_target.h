#pragma once
// FanTarget: what a held, switched-on fan calls on every member of "fan_targets" it reaches (the
// perfume, the bush, magnetic objects, the raft). A target that answers true to receives_fan_from is
// blown wherever the fan points (a raft the holder rides); the others only inside the fan's cone.
#include "engine/core/math.h"

namespace engine {
class Node;
}

namespace woolbane {

class FanTarget {
public:
    static constexpr const char* GROUP = "fan_targets";

    virtual ~FanTarget() = default;
    virtual void on_fan_blow(const engine::Vec3& direction, double delta) = 0;
    virtual bool receives_fan_from(const engine::Node* /*holder*/, const engine::Vec3& /*facing*/) const { return false; }
};

}  // namespace woolbane
