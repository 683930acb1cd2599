// OriginalSubtitleCanvas: subtitle layout in its own area at the view's scale.
#include "text/original_subtitle_canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/retro_screen.h"
#include "text/original_game_font.h"
#include "text/original_text_box.h"

namespace woolbane {

using engine::Vec2;

// Lays out a label's text as centred glyph lines inside this control's rectangle. process()
// advances the clock and draw() uses it to choose each glyph's form. The text is read and wrapped
// anew on each draw, so a change of text or size needs no notice.
OriginalSubtitleCanvas::OriginalSubtitleCanvas(std::string name) : engine::Control(std::move(name)) {
    set_fill_parent(true);
}

int OriginalSubtitleCanvas::columns_for(float area_width, float scale) {
    // Catches zero, negative and NaN scales before the division.
    if (!(scale > 0.0f)) return 1;
    // With an advance of 15, a width of 1280 at scale 3 gives floor(362.67 / 15) = 24 columns.
    const float columns = std::floor((area_width / scale - SIDE_MARGIN) / engine::RetroScreen::TEXT.advance);
    // The cap comes before the conversion, since a float too large for an int has no defined
    // result.
    return std::isfinite(columns) ? std::max(1, int(std::min(columns, 100000.0f))) : 1;
}

void OriginalSubtitleCanvas::process(double delta) {
    if (is_visible_in_tree()) clock += delta;
}

void OriginalSubtitleCanvas::draw(engine::Canvas& canvas) {
    const engine::Label* label = text_label.get();
    if (!label || label->text().empty()) return;
    const float s = engine::RetroScreen::scale(canvas.size());
    if (!(s > 0.0f)) return;
    const engine::Rect2 area = global_rect(canvas.size());
    // From here on lengths are in virtual units, matching the transform set below, whose origin is
    // the area's corner.
    const Vec2 size = area.size / s;
    const auto& metrics = engine::RetroScreen::TEXT;
    const auto lines = OriginalTextBox::wrap_text(label->text(), columns_for(area.size.x, s));

    const engine::Transform2D base = canvas.transform();
    canvas.set_transform(base * engine::Transform2D::scale_offset(Vec2(s), area.position));
    canvas.set_texture_filter(engine::TextureFilter::Nearest);
    const engine::Color tint = engine::RetroScreen::tint(OriginalGameFont::PAUSE_COLOR);
    const engine::BitmapFont& atlas = *OriginalGameFont::atlas();
    // With more lines than fit, y turns negative and the text runs over equally above and below.
    float y = 0.5f * (size.y - metrics.line_height * float(lines.size()));
    for (const std::string& line : lines) {
        std::u32string codes = engine::BitmapFont::decode_utf8(line);
        // Codes are swapped one for one, so flickering does not change a line's computed width.
        for (char32_t& c : codes) c = char32_t(OriginalGameFont::animated_glyph(uint32_t(c), clock));
        const float x = 0.5f * (size.x - metrics.advance * float(codes.size()));
        engine::RetroScreen::draw_line(canvas, atlas, Vec2(x, y), codes, tint, metrics);
        y += metrics.line_height;
    }
    canvas.set_transform(base);
}

}  // namespace woolbane
