#pragma once
// SeesawSurface: what the wolf asks of a seesaw board (members of "original_seesaws") to slide on it.
#include "engine/core/math.h"

namespace woolbane {

class SeesawSurface {
public:
    virtual ~SeesawSurface() = default;
    virtual bool covers(const engine::Vec3& point, float margin) const = 0;
    virtual float surface_height(const engine::Vec3& point) const = 0;
    virtual engine::Vec3 slide_velocity() const = 0;
};

}  // namespace woolbane
