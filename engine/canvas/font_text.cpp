// FontText: glyph quads from the font's atlas.
#include "engine/canvas/font_text.h"

#include <cmath>

namespace engine {

void FontText::draw_line(Canvas& canvas, TrueTypeFont& font, Vec2 top_left, std::u32string_view line, float size,
                         Color color) {
    const float baseline = std::round(top_left.y + font.metrics(size).ascent);
    float pen = std::round(top_left.x);
    for (size_t i = 0; i < line.size(); ++i) {
        const TrueTypeFont::Glyph glyph = font.glyph(line[i], size);
        // A glyph without pixels draws nothing but still moves the pen.
        if (glyph.source_size.x > 0.0f) {
            // Only the drawn position is rounded while the pen keeps its fraction, so rounding
            // errors don't add up: advances of 7.4 from 0 draw at 0, 7 and 15.
            const Vec2 at(std::round(pen) + glyph.offset.x, baseline + glyph.offset.y);
            canvas.draw_texture_rect_region(font.atlas(), Rect2(at, glyph.source_size),
                                            Rect2(glyph.source_position, glyph.source_size), color);
        }
        // The last character has no successor and passes 0.
        pen += font.advance(line[i], i + 1 < line.size() ? line[i + 1] : 0, size);
    }
}

}  // namespace engine
