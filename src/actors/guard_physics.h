#pragma once
// GuardPhysics: the physics queries the guard's routing and senses ask, behind one small interface so
// that the planner can be tested against a hand-made world. Every query leaves out the guard's
// navigation exclusions: the guard itself, the wolf and the physics bodies of "grounded_npcs".
#include <cstdint>
#include <optional>

#include "engine/core/math.h"

namespace woolbane {

class GuardPhysics {
public:
    static constexpr uint32_t ALL_LAYERS = 0xffffffffu;

    virtual ~GuardPhysics() = default;
    // The first point the segment hits on a layer of `mask`, or none.
    virtual std::optional<engine::Vec3> ray(const engine::Vec3& from, const engine::Vec3& to,
                                            uint32_t mask = ALL_LAYERS) const = 0;
    // The share (0 to 1) of `motion` that an upright capsule centred at `centre` can travel before it
    // touches anything on any layer; 0 when it starts inside something.
    virtual float sweep_capsule(float radius, float height, const engine::Vec3& centre,
                                const engine::Vec3& motion) const = 0;
};

}  // namespace woolbane
