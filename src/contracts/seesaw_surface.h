#pragma once
// SeesawSurface: what the wolf and the slope zones ask of a seesaw board (members of
// "original_seesaws") to stand and slide on it.
#include "engine/core/math.h"

namespace woolbane {

class SeesawSurface {
public:
    virtual ~SeesawSurface() = default;
    virtual bool covers(const engine::Vec3& point, float margin) const = 0;
    virtual float surface_height(const engine::Vec3& point) const = 0;
    virtual engine::Vec3 slide_velocity() const = 0;
    // The board's definition lets it tilt freely (only such a board lets the wolf slide down it).
    virtual bool free_tilt() const = 0;
};

}  // namespace woolbane
