#pragma once
// FontText: lines of TrueType text on a canvas.
#include <string_view>

#include "engine/canvas/canvas.h"
#include "engine/render/truetype_font.h"

namespace engine {

class FontText {
public:
    // One line with the top of its line box at `top_left` (the baseline lies an ascent below it),
    // pen positions on whole pixels so that glyphs stay sharp.
    static void draw_line(Canvas& canvas, TrueTypeFont& font, Vec2 top_left, std::u32string_view line, float size,
                          Color color);
};

}  // namespace engine
