#pragma once
// BlastTarget: what an explosion calls on every member of "blast_targets" within its reach (the
// guard, the bull, the sheep, the presenters, breakable rocks, mines and some mechanisms); each
// member reacts in its own way.
#include "engine/core/math.h"

namespace woolbane {

class BlastTarget {
public:
    static constexpr const char* GROUP = "blast_targets";

    virtual ~BlastTarget() = default;
    virtual void on_blast(const engine::Vec3& origin) = 0;
};

}  // namespace woolbane
