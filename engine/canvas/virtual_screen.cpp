// VirtualScreen transforms.
#include "engine/canvas/virtual_screen.h"

#include <algorithm>

namespace engine {

// Computes one uniform scale that keeps the whole logical screen inside the window, and builds the
// placements on it; a logical size that is not positive gives scale 1 instead of a division by
// zero.
float VirtualScreen::fit_scale(Vec2 window, Vec2 logical) {
    if (logical.x <= 0 || logical.y <= 0) return 1.0f;
    return std::min(window.x / logical.x, window.y / logical.y);
}

Transform2D VirtualScreen::fit_centered(Vec2 window, Vec2 logical) {
    float s = fit_scale(window, logical);
    // A 1920 x 1080 window and a 512 x 240 screen give scale 3.75, a picture 900 high and an
    // offset of (0, 90).
    return Transform2D::scale_offset(Vec2(s), (window - logical * s) * 0.5f);
}

Transform2D VirtualScreen::fit_top_left(Vec2 window, Vec2 logical) {
    return Transform2D::scale_offset(Vec2(fit_scale(window, logical)), Vec2(0));
}

Transform2D VirtualScreen::stretch(Vec2 window, Vec2 logical) {
    if (logical.x <= 0 || logical.y <= 0) return Transform2D();
    return Transform2D::scale_offset(window / logical, Vec2(0));
}

}  // namespace engine
