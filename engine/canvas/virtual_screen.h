#pragma once
// VirtualScreen: the transforms from a fixed logical screen to the window that the retro 2D screens
// use (the logical 512 x 240 screen and its relatives).
#include "engine/canvas/transform2d.h"

namespace engine {

class VirtualScreen {
public:
    static constexpr Vec2 RETRO{512.0f, 240.0f};
    static constexpr Vec2 GAUGE{320.0f, 240.0f};
    static constexpr Vec2 PANEL{960.0f, 540.0f};

    // The smaller of window.x / logical.x and window.y / logical.y.
    static float fit_scale(Vec2 window, Vec2 logical);
    // Scaled by fit_scale and centred in the window.
    static Transform2D fit_centered(Vec2 window, Vec2 logical);
    // Scaled by fit_scale from the window's top-left corner.
    static Transform2D fit_top_left(Vec2 window, Vec2 logical);
    // Stretched over the whole window, x and y scaled separately.
    static Transform2D stretch(Vec2 window, Vec2 logical);
};

}  // namespace engine
