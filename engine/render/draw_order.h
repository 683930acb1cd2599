#pragma once
// The order a GPU renderer draws a view's surfaces in. RenderScene::collect gives the painter's order
// (priority, opaque before transparent); this changes it only where the picture cannot change, so
// that the depth test can skip hidden pixels before they are shaded:
// - within a run of opaque surfaces that test and write depth, the nearer ones go first (their
//   order does not matter to the picture, except where two surfaces lie at the very same depth);
// - a background surface (the sky) met before anything wrote depth goes to the end of the opaque
//   run that follows it, drawn at the far plane where nothing else was drawn: the pixels it would
//   have left visible are exactly those.
#include <cstddef>
#include <vector>

#include "engine/render/shader.h"

namespace engine {

struct DrawOrderEntry {
    RenderState state;
    float depth = 0.0f;              // distance along the view direction
};

struct PlacedDraw {
    size_t index = 0;                // into the entries
    bool at_far_plane = false;       // draw at the far plane, only where the depth buffer is still clear
};

std::vector<PlacedDraw> draw_order(const std::vector<DrawOrderEntry>& entries);

// Opaque, depth-tested and depth-written: draws in any order among themselves give the same picture.
bool commutes(const RenderState& state);

}  // namespace engine
