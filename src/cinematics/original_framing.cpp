// OriginalFraming: the bars' width and their drawing.
#include "cinematics/original_framing.h"

#include <algorithm>

#include "engine/canvas/canvas.h"

namespace woolbane {

OriginalFraming::OriginalFraming(std::string name) : engine::Control(std::move(name)) { set_fill_parent(true); }

// The picture takes the full height, and the width left over is split between two bars: 200 spare
// units give 100 each. A screen narrower than the picture gives 0, not a negative width.
float OriginalFraming::bar_width(engine::Vec2 screen) {
    return std::max(0.0f, (screen.x - screen.y * PICTURE_ASPECT) / 2.0f);
}

void OriginalFraming::draw(engine::Canvas& canvas) {
    const engine::Vec2 screen = canvas.size();
    const float bar = bar_width(screen);
    // Nothing is drawn when the picture already fills the width.
    if (bar <= 0.0f) return;
    const engine::Color black(0.0f, 0.0f, 0.0f, 1.0f);
    canvas.draw_rect(engine::Rect2(0.0f, 0.0f, bar, screen.y), black);
    canvas.draw_rect(engine::Rect2(screen.x - bar, 0.0f, bar, screen.y), black);
}

}  // namespace woolbane
