#pragma once
// The frustum test the renderer culls with, shared by everything that asks whether a box is in view.
#include "engine/core/math.h"

namespace engine {

// True when the box, carried into clip space by `clip_from_local`, lies wholly outside one of the six
// planes of the view volume (a box that straddles a plane counts as in view).
bool outside_frustum(const Mat4& clip_from_local, const Aabb& box);

}  // namespace engine
