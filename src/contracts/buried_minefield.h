#pragma once
// BuriedMinefield: what the mine detector asks of every member of "buried_minefields": the distance
// along `facing` from `origin` to the first dangerous stretch within `range` metres, infinity when none.
#include "engine/core/math.h"

namespace woolbane {

class BuriedMinefield {
public:
    static constexpr const char* GROUP = "buried_minefields";
    // The defusable mines the detector also finds (their nodes; a held or hidden one is never found).
    static constexpr const char* DEFUSABLE_GROUP = "defusable_mines";

    virtual ~BuriedMinefield() = default;
    virtual float distance_to_hazard(const engine::Vec3& origin, const engine::Vec3& facing, float range) const = 0;
};

}  // namespace woolbane
