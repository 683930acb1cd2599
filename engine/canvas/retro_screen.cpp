// RetroScreen: the glyph blitter of the retro screens.
#include "engine/canvas/retro_screen.h"

namespace engine {

void RetroScreen::draw_line(Canvas& canvas, const BitmapFont& atlas, Vec2 first_cell, std::u32string_view codes,
                            Color tint, const GlyphMetrics& metrics) {
    if (codes.empty()) return;
    canvas.draw_glyphs(&atlas, first_cell, codes, tint, metrics.cell, metrics.advance, GLYPH_SOURCE);
}

}  // namespace engine
