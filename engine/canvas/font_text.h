#pragma once
// FontText: lines of TrueType text on a canvas, and their word wrap. A text is split into paragraphs
// at line breaks and each paragraph into words at spaces; a word goes on the next line when the line
// with it would be wider than the width; a word wider than the width stands alone and is not broken.
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/render/truetype_font.h"

namespace engine {

class FontText {
public:
    // The text's lines at a width; `width` <= 0 breaks only at line breaks.
    static std::vector<std::u32string> wrap(const TrueTypeFont& font, std::u32string_view text, float size, float width);
    // One line with the top of its line box at `top_left` (the baseline lies an ascent below it),
    // pen positions on whole pixels so that glyphs stay sharp.
    static void draw_line(Canvas& canvas, TrueTypeFont& font, Vec2 top_left, std::u32string_view line, float size,
                          Color color);
};

}  // namespace engine
