#pragma once
// The order a GPU renderer draws a view's surfaces in. RenderScene::collect gives the painter's order
// (priority, opaque before transparent); this changes it only where the picture cannot change, so
// that the depth test can skip hidden pixels before they are shaded:
// - within a run of opaque surfaces that test and write depth, the nearer ones go first (their
//   order does not matter to the picture, except where two surfaces lie at the very same depth);
// - a background surface (the sky) met before anything wrote depth goes into the opaque run that
//   follows it, drawn at the far plane where nothing was drawn yet: the writers after it still pass
//   the depth test wherever they lie, so the pixels it is left showing are exactly those it would
//   have left visible. It goes after the run's first writers whose weights reach `background_after`
//   (the end of the run when they never do): a renderer that hands its work over in parts can so
//   give the background to its rasteriser early, once the nearest surfaces hide most of it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/shader.h"

namespace engine {

struct DrawOrderEntry {
    RenderState state;
    float depth = 0.0f;              // distance along the view direction
    size_t weight = 0;               // the renderer's measure of the draw's work (its triangles)
};

struct PlacedDraw {
    size_t index = 0;                // into the entries
    bool at_far_plane = false;       // draw at the far plane, only where the depth buffer is still clear
};

std::vector<PlacedDraw> draw_order(const std::vector<DrawOrderEntry>& entries, size_t background_after = SIZE_MAX);

// Opaque, depth-tested and depth-written: draws in any order among themselves give the same picture.
bool commutes(const RenderState& state);

}  // namespace engine
