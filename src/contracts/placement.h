#pragma once
// Placement: where the wolf may set something down (the placement probe's answer): the point where
// the object's base goes and the body under it, held weakly.
#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace woolbane {

struct Placement {
    engine::Vec3 position{0.0f};
    engine::WeakRef<engine::Node> support;
};

}  // namespace woolbane
