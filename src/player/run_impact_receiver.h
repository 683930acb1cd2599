#pragma once
// RunImpactReceiver: a collider that wants to know when the running wolf crashes into it.
#include "engine/core/math.h"

namespace woolbane {

class TovikController;

class RunImpactReceiver {
public:
    virtual ~RunImpactReceiver() = default;
    virtual void on_tovik_run_impact(TovikController& actor, const engine::Vec3& point, const engine::Vec3& normal,
                                     float speed) = 0;
};

}  // namespace woolbane
