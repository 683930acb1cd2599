#pragma once
// RunImpactReceiver: a collider that wants to know when the running wolf crashes into it. A static
// body that the level gave a behaviour (a cactus) receives it through that behaviour, its child.
#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace woolbane {

class WolfBody;

class RunImpactReceiver {
public:
    virtual ~RunImpactReceiver() = default;
    virtual void on_tovik_run_impact(WolfBody& actor, const engine::Vec3& point, const engine::Vec3& normal,
                                     float speed) = 0;

    // The receiver of a crash into `collider`: the collider itself, else its first child that is one.
    static RunImpactReceiver* of(engine::Node* collider) {
        if (!collider) return nullptr;
        if (auto* receiver = dynamic_cast<RunImpactReceiver*>(collider)) return receiver;
        for (const auto& child : collider->children())
            if (auto* receiver = dynamic_cast<RunImpactReceiver*>(child.get())) return receiver;
        return nullptr;
    }
};

}  // namespace woolbane
