// OriginalLetterbox: the bars' timer, their drawing and the card's place.
#include "text/original_letterbox.h"

#include <algorithm>
#include <cmath>

#include "engine/render/render_service.h"
#include "engine/scene/scene_tree.h"

namespace woolbane {

using engine::Rect2;
using engine::Vec2;

// Moves one timer between 0 and 1500 ms and derives the height and opacity of both bars from it.
// process() raises or lowers the timer by the card's visibility and then places the card, while
// draw() only reads the timer.
OriginalLetterbox::OriginalLetterbox(std::string name) : engine::Control(std::move(name)) { set_fill_parent(true); }

int OriginalLetterbox::bar_lines(double timer_ms) {
    if (timer_ms >= OPEN_MS) return FULL_LINES;
    // The negated comparison also catches NaN, which must not reach the integer conversion below.
    if (!(timer_ms > 0.0)) return 0;
    // At 750 ms this gives floor(23.98) = 23 lines. Just short of 1500 ms it gives 47, so the 48th
    // line comes from the first case.
    return int(std::floor(timer_ms * OPENING_NUMERATOR / OPENING_DENOMINATOR));
}

float OriginalLetterbox::bar_alpha(double timer_ms) { return float(std::clamp(timer_ms / OPEN_MS, 0.0, 1.0)); }

Rect2 OriginalLetterbox::card_area(Vec2 window) {
    // In a window 720 high the bar is 144 pixels, so the card starts at 586 and is 124 high. Below
    // a height of 100 the insets use up the bar and the card's height is held at 0.
    const float top = window.y - (window.y * float(FULL_LINES) / SCREEN_LINES - CARD_INSET);
    return Rect2(0.0f, top, window.x, std::max(0.0f, window.y - CARD_INSET - top));
}

void OriginalLetterbox::place_card(engine::Control& card) const {
    engine::SceneTree* t = tree();
    if (!t) return;
    const Vec2 window(t->service<engine::RenderService>().window_size());
    Rect2 area = card_area(window);
    // The card's rect is relative to its own parent control.
    if (const engine::Control* above = card.parent_control()) area.position -= above->global_rect(window).position;
    card.set_fill_parent(false);
    card.set_rect(area);
}

void OriginalLetterbox::process(double delta) {
    engine::Control* card = text_card.get();
    const bool open = card && card->is_visible_in_tree();
    const double step = MS_PER_SECOND * std::max(0.0, delta);
    // Both directions start from the current timer, so a card hidden halfway closes from the
    // height reached.
    timer_ms = open ? std::min(OPEN_MS, timer_ms + step) : std::max(0.0, timer_ms - step);
    if (card) place_card(*card);
}

void OriginalLetterbox::draw(engine::Canvas& canvas) {
    if (timer_ms <= 0.0) return;
    const Vec2 window = canvas.size();
    const float height = window.y * float(bar_lines(timer_ms)) / SCREEN_LINES;
    const engine::Color black(0.0f, 0.0f, 0.0f, bar_alpha(timer_ms));
    canvas.draw_rect(Rect2(0.0f, 0.0f, window.x, height), black);
    canvas.draw_rect(Rect2(0.0f, window.y - height, window.x, height), black);
}

}  // namespace woolbane
