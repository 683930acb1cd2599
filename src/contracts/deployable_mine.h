#pragma once
// DeployableMine: what the flute encounter uses of a defusable mine (a member of "defusable_mines"):
// laying it out at a world point once the flute movie has played.
#include "engine/core/math.h"

namespace woolbane {

class DeployableMine {
public:
    static constexpr const char* GROUP = "defusable_mines";

    virtual ~DeployableMine() = default;
    virtual void deploy_at(const engine::Vec3& point) = 0;
};

}  // namespace woolbane
