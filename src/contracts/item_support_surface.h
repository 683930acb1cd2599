#pragma once
// ItemSupportSurface: what an item lying on a moving body asks of it: the height of its surface under a
// point. Weighted and mobile platforms, lifts and rafts offer it; a seesaw answers through its own
// board (SeesawSurface). Callers find it with dynamic_cast on the body under the item.
#include "engine/core/math.h"

namespace woolbane {

class ItemSupportSurface {
public:
    virtual ~ItemSupportSurface() = default;
    // World height of the surface under `point`.
    virtual float surface_height(const engine::Vec3& point) const = 0;
};

}  // namespace woolbane
