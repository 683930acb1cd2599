// FontText: word wrap by measured width, and glyph quads from the font's atlas.
#include "engine/canvas/font_text.h"

#include <cmath>

namespace engine {

std::vector<std::u32string> FontText::wrap(const TrueTypeFont& font, std::u32string_view text, float size, float width) {
    std::vector<std::u32string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(U'\n', start);
        const std::u32string_view paragraph = text.substr(start, end == std::u32string_view::npos ? end : end - start);
        std::u32string line;
        size_t word_start = 0;
        while (word_start <= paragraph.size()) {
            size_t word_end = paragraph.find(U' ', word_start);
            if (word_end == std::u32string_view::npos) word_end = paragraph.size();
            const std::u32string_view word = paragraph.substr(word_start, word_end - word_start);
            word_start = word_end + 1;
            if (word.empty()) continue;
            std::u32string longer = line.empty() ? std::u32string(word) : line + U' ' + std::u32string(word);
            if (!line.empty() && width > 0.0f && font.line_width(longer, size) > width) {
                lines.push_back(std::move(line));
                line = std::u32string(word);
            } else {
                line = std::move(longer);
            }
        }
        lines.push_back(std::move(line));
        if (end == std::u32string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

void FontText::draw_line(Canvas& canvas, TrueTypeFont& font, Vec2 top_left, std::u32string_view line, float size,
                         Color color) {
    const float baseline = std::round(top_left.y + font.metrics(size).ascent);
    float pen = std::round(top_left.x);
    for (size_t i = 0; i < line.size(); ++i) {
        const TrueTypeFont::Glyph glyph = font.glyph(line[i], size);
        if (glyph.source_size.x > 0.0f) {
            const Vec2 at(std::round(pen) + glyph.offset.x, baseline + glyph.offset.y);
            canvas.draw_texture_rect_region(font.atlas(), Rect2(at, glyph.source_size),
                                            Rect2(glyph.source_position, glyph.source_size), color);
        }
        pen += font.advance(line[i], i + 1 < line.size() ? line[i + 1] : 0, size);
    }
}

}  // namespace engine
