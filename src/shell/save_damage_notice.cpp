// SaveDamageNotice: taking the save service's notices and showing them.
#include "shell/save_damage_notice.h"

#include <algorithm>
#include <vector>

#include "engine/canvas/canvas_item.h"
#include "engine/canvas/retro_screen.h"
#include "engine/render/bitmap_font.h"
#include "save/slot_damage_notices.h"
#include "text/game_localization.h"
#include "text/original_game_font.h"

namespace woolbane {

namespace {
// Turns waiting damage notices into one timed message on a band at the top of the screen. Each
// process step takes new notices or counts the time down, and the draw callback paints whatever
// text is current. Both share the untranslated source text, which is translated again at each
// draw.
constexpr float SCREEN_CENTRE = 256.0f;

// Splits at each line break, keeping empty pieces: "a\nb" gives "a" and "b", and an empty text
// gives one empty line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}
}  // namespace

SaveDamageNotice::SaveDamageNotice() : engine::CanvasLayer(NODE_NAME) {
    set_layer(LAYER);
    set_process_mode(engine::ProcessMode::Always);
    set_visible(false);
    add_new_child<engine::CanvasItem>("Notice")->set_draw_callback([this](engine::Canvas& canvas) { draw(canvas); });
}

std::string SaveDamageNotice::text() const { return source_.empty() ? std::string() : GameLocalization::ui(source_); }

void SaveDamageNotice::process(double delta) {
    if (SlotDamageNotices::waiting()) {
        const std::vector<SlotDamageNotices::Notice> notices = SlotDamageNotices::take();
        const bool all_recovered = std::all_of(notices.begin(), notices.end(), [](const auto& n) { return n.recovered; });
        // A loss outweighs a recovery shown before it.
        if (!all_recovered || source_ != LOST_TEXT) source_ = all_recovered ? RECOVERED_TEXT : LOST_TEXT;
        remaining_ = SHOW_SECONDS;
    } else if (remaining_ > 0.0) {
        remaining_ = std::max(0.0, remaining_ - delta);
        // The exact comparison works because max stops the countdown at 0.0: 0.01 left minus a
        // 0.016 step gives 0.0, not a negative.
        if (remaining_ == 0.0) source_.clear();
    }
    set_visible(remaining_ > 0.0);
}

void SaveDamageNotice::draw(engine::Canvas& canvas) const {
    if (source_.empty()) return;
    const std::vector<std::string> lines = lines_of(text());
    const engine::Transform2D saved = canvas.transform();
    canvas.set_transform(saved * engine::RetroScreen::transform(canvas.size()));
    // Two lines give 15 * 2 + 2 * 4 = 38 units, so the band runs from y 12 to 50.
    const float band_height = LINE_STEP * float(lines.size()) + 2.0f * BAND_MARGIN;
    canvas.draw_rect(engine::Rect2(0.0f, FIRST_LINE_Y - BAND_MARGIN, engine::RetroScreen::SIZE.x, band_height), BAND_COLOR);
    float y = FIRST_LINE_Y;
    for (const std::string& line : lines) {
        std::u32string codes = engine::BitmapFont::decode_utf8(line);
        // Codes outside the range become the nearest end of it, which keeps the count used for
        // centring unchanged.
        for (char32_t& c : codes) c = std::clamp<char32_t>(c, 32, 255);
        const engine::Vec2 at(engine::RetroScreen::centred_start(SCREEN_CENTRE, codes.size(), ADVANCE), y);
        OriginalGameFont::draw_shadowed_line(canvas, at, codes, CELL, ADVANCE);
        y += LINE_STEP;
    }
    canvas.set_transform(saved);
}

}  // namespace woolbane
