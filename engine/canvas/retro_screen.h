#pragma once
// RetroScreen: the convention of the game's bitmap-font screens (pause menu, loading screen, prompts,
// gauges, text boxes and subtitles). They lay themselves out on a virtual screen of 512 x 240 units,
// drawn at the scale min(W / 512, H / 240) and centred in a window of W x H pixels, and draw text from
// a glyph atlas of 16 x 16-pixel cells: the character c (32..255; any other code draws as '?') in cell
// c - 32, its glyph the cell's top-left 15 x 15 pixels, drawn at the cell size and advance each screen
// chooses. A text colour (r, g, b, a) is drawn as the tint (2r, 2g, 2b, a), which multiplies the
// atlas texels.
#include <cstddef>
#include <string_view>

#include "engine/canvas/canvas.h"
#include "engine/canvas/virtual_screen.h"

namespace engine {

class RetroScreen {
public:
    static constexpr Vec2 SIZE = VirtualScreen::RETRO;
    static constexpr Vec2 GLYPH_SOURCE{15.0f, 15.0f};   // the part of a cell that holds the glyph

    // How a screen draws its glyphs, in virtual units.
    struct GlyphMetrics {
        Vec2 cell;            // drawn size of one glyph
        float advance;        // pen step from one character to the next
        float line_height;    // pen step from one line to the next
    };
    // The text boxes' and subtitles' glyphs: 15 x 15, an advance of 15, lines 17 apart.
    static constexpr GlyphMetrics TEXT{{15.0f, 15.0f}, 15.0f, 17.0f};

    static float scale(Vec2 window) { return VirtualScreen::fit_scale(window, SIZE); }
    // Virtual units to window pixels: scaled and centred.
    static Transform2D transform(Vec2 window) { return VirtualScreen::fit_centered(window, SIZE); }
    static Color tint(Color color) { return Color(2.0f * color.r, 2.0f * color.g, 2.0f * color.b, color.a); }

    // One line of glyphs from its first cell on, in the canvas's current transform.
    static void draw_line(Canvas& canvas, const BitmapFont& atlas, Vec2 first_cell, std::u32string_view codes,
                          Color tint, const GlyphMetrics& metrics);
    // Where a line of `length` characters starts so that it is centred on `centre`.
    static float centred_start(float centre, size_t length, float advance) {
        return centre - 0.5f * advance * float(length);
    }
};

}  // namespace engine
