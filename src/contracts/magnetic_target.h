#pragma once
// MagneticTarget: what a held magnet asks of the members of "magnetic_targets" (loose metal objects):
// whether the magnet catches it at all, whether it is anchored (an anchored target pulls the magnet's
// holder instead of moving), the pull itself and the touch and release of the magnet. Callers find it
// with dynamic_cast.
#include "engine/core/math.h"

namespace engine { class Node; }

namespace woolbane {

class MagneticTarget {
public:
    static constexpr const char* GROUP = "magnetic_targets";

    virtual ~MagneticTarget() = default;
    virtual bool magnet_query(const engine::Node& source) const = 0;
    virtual bool magnet_is_anchored() const { return false; }
    // Pulled towards the source with an acceleration of `force` m/s² for `delta` seconds.
    virtual void magnet_pull(const engine::Node& source, float force, double delta) = 0;
    virtual void magnet_contact(const engine::Node& source) {}
    virtual void magnet_release(const engine::Node& source) {}
};

}  // namespace woolbane
