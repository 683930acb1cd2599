#pragma once
// SheepCheckpoint: what the level snapshot keeps of a sheep: where its next reset puts it (its
// respawn point when one is set, else its home). The restore sets it through SheepContract. Found
// with dynamic_cast.
#include "engine/core/math.h"

namespace woolbane {

class SheepCheckpoint {
public:
    virtual ~SheepCheckpoint() = default;
    virtual engine::Vec3 reset_position() const = 0;
};

}  // namespace woolbane
