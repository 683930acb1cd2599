// PauseMenuPainter: the background, the noise and the lines of text.
#include "shell/pause_menu_painter.h"

#include "engine/canvas/retro_screen.h"
#include "engine/core/rng.h"
#include "engine/render/bitmap_font.h"
#include "text/game_localization.h"
#include "text/original_game_font.h"

namespace woolbane {

// Paints the pause menu in two coordinate spaces: the filter and noise in window pixels, then the
// text in retro units. The noise texture and the background material are made once and reused by
// each frame's draw. Every text goes through draw_line, which turns it into glyph codes with
// codes_for and centres it.
PauseMenuPainter::PauseMenuPainter() {
    engine::Image image(NOISE_SIZE, NOISE_SIZE);
    // Looks only, and a stream of its own, so that opening a level draws nothing from the others.
    engine::Rng rng(NOISE_SEED);
    for (int y = 0; y < NOISE_SIZE; ++y)
        for (int x = 0; x < NOISE_SIZE; ++x)
            image.set_color(x, y, engine::Color(NOISE_COLOR.r, NOISE_COLOR.g, NOISE_COLOR.b,
                                                rng.randf_range(NOISE_MIN_ALPHA, NOISE_MAX_ALPHA)));
    noise_ = engine::ImageTexture::create(std::move(image));
    background_ = engine::ShaderMaterial::create(BACKGROUND_SHADER);
}

std::u32string PauseMenuPainter::codes_for(std::string_view text, bool shimmer, double clock) {
    std::u32string codes = engine::BitmapFont::decode_utf8(text);
    for (char32_t& c : codes) {
        // The "?" replacement is in the else branch, so a shimmering row leaves unusual codes to
        // animated_glyph.
        if (shimmer) c = OriginalGameFont::animated_glyph(c, clock);
        else if (c < 32 || c > 255) c = U'?';
    }
    return codes;
}

void PauseMenuPainter::draw_line(engine::Canvas& canvas, std::string_view text, float y, engine::Color color,
                                 bool shimmer, double clock) const {
    const std::shared_ptr<engine::BitmapFont>& atlas = OriginalGameFont::atlas();
    if (!atlas || text.empty()) return;
    const std::u32string codes = codes_for(text, shimmer, clock);
    const engine::RetroScreen::GlyphMetrics metrics{GLYPH_CELL, GLYPH_ADVANCE, GLYPH_CELL.y};
    // The width counts decoded codes, not bytes: an "ñ" is two bytes in UTF-8 but takes one 9-unit
    // cell.
    const engine::Vec2 at(engine::RetroScreen::centred_start(CENTRE_X, codes.size(), GLYPH_ADVANCE), y);
    engine::RetroScreen::draw_line(canvas, *atlas, at, codes, engine::RetroScreen::tint(color), metrics);
}

void PauseMenuPainter::draw(engine::Canvas& canvas, const View& view) const {
    const engine::Vec2 window = canvas.size();
    // The filter, then the noise at its own size over the whole window.
    if (background_) canvas.draw_material_rect(engine::Rect2(engine::Vec2(0.0f), window), BACKGROUND_VEIL, background_);
    const float tile = float(NOISE_SIZE);
    // Tiles start at the top left and may overhang the far edges. A 1280 x 720 window takes 5
    // columns and 3 rows, the last row reaching down to 768.
    for (float y = 0.0f; y < window.y; y += tile)
        for (float x = 0.0f; x < window.x; x += tile)
            canvas.draw_texture_rect(noise_, engine::Rect2(engine::Vec2(x, y), engine::Vec2(tile)));

    const engine::Transform2D saved = canvas.transform();
    // Set only after the background, which is measured in window pixels; multiplying by the saved
    // transform keeps whatever the caller had applied.
    canvas.set_transform(saved * engine::RetroScreen::transform(window));
    canvas.set_texture_filter(engine::TextureFilter::Linear);
    const engine::Color gold = OriginalGameFont::PAUSE_COLOR;
    const engine::Color white(1.0f, 1.0f, 1.0f, 1.0f);
    draw_line(canvas, view.title, TITLE_Y, gold, false, view.clock);
    if (view.rows) {
        // The block of rows is centred on y 120: five rows start at 120 - 5 * 17 / 2 = 77.5, and
        // the last stands at 145.5.
        const float top = first_row_y(view.rows->size());
        for (size_t i = 0; i < view.rows->size(); ++i) {
            const bool selected = int(i) == view.selected;
            draw_line(canvas, (*view.rows)[i], top + float(i) * ROW_STEP, selected ? white : gold, selected, view.clock);
        }
    }
    draw_line(canvas, view.message, MESSAGE_Y, white, false, view.clock);
    draw_line(canvas, GameLocalization::ui(CHOOSE_HELP), CHOOSE_HELP_Y, gold, false, view.clock);
    draw_line(canvas, GameLocalization::ui(BACK_HELP), BACK_HELP_Y, gold, false, view.clock);
    canvas.set_texture_filter(engine::TextureFilter::Nearest);
    canvas.set_transform(saved);
}

}  // namespace woolbane
