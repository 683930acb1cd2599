#pragma once
// FallZoneContract: a zone of a level in which whatever drops below a height is lost (members of
// "original_fall_zones"). A sheep inside its x and z bounds and below its fall height is lost with the
// cause "fall". Callers find it with dynamic_cast.
#include "engine/core/math.h"

namespace woolbane {

class FallZoneContract {
public:
    static constexpr const char* GROUP = "original_fall_zones";

    virtual ~FallZoneContract() = default;
    // The x and z corners, in world metres.
    virtual engine::Vec2 minimum() const = 0;
    virtual engine::Vec2 maximum() const = 0;
    // The world height below which a sheep inside the bounds is lost.
    virtual float fall_height() const = 0;
};

}  // namespace woolbane
