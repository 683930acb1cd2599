#pragma once
// OriginalGameFont: the look of the game's bitmap-font text, the one place that fixes it: the palette,
// the glyph atlas of the retro screens, the flicker of their glyphs between three forms, and the
// styling of ordinary text labels with the label font. Static only; the atlas, the label font and the
// flicker table are read on first use and kept for the rest of the run.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/canvas/canvas.h"
#include "engine/canvas/glyph_flicker.h"
#include "engine/canvas/label.h"
#include "engine/render/bitmap_font.h"

namespace woolbane {

class OriginalGameFont {
public:
    OriginalGameFont() = delete;

    // The label font (a bitmap font description) and the retro screens' glyph atlas.
    static constexpr const char* PATH = "assets/ui/pause/original_font.fnt";
    static constexpr const char* ATLAS_PATH = "assets/ui/pause/font.png";
    // The flicker table: key "variants", with "Fwd" and "Rev".
    static constexpr const char* FLICKER_PATH = "assets/ui/pause/source.json";
    static constexpr const char* FLICKER_KEY = "variants";

    // The cyan of text boxes and labels, and the gold of the subtitles and the pause menu.
    static constexpr engine::Color COLOR{0.294f, 0.8f, 1.0f, 1.0f};
    static constexpr engine::Color PAUSE_COLOR{1.0f, 0.85f, 0.22f, 1.0f};
    static constexpr engine::Color SHADOW_COLOR{0.0f, 0.0f, 0.0f, 0.85f};
    static constexpr engine::Vec2 SHADOW_OFFSET{1.0f, 1.0f};
    static constexpr int OUTLINE_SIZE = 0;

    // The code to draw for `code` at `clock` seconds: 63 ('?') for codes outside 32..255, else the
    // flicker table's forward variant, reverse variant or the code itself, 0.062 s each.
    static uint32_t animated_glyph(uint32_t code, double clock);
    // The label font, the font colour COLOR doubled with alpha 1, a black outline of size 0, a shadow
    // of (0, 0, 0, 0.85) offset by (1, 1) pixels, and nearest-neighbour sampling.
    static void apply(engine::Label& label);

    // One line of the retro screens in the glyph atlas, its first cell at `first_cell` (retro units,
    // in the canvas's transform): a dark shadow one unit right and down, then the text in COLOR.
    static void draw_shadowed_line(engine::Canvas& canvas, engine::Vec2 first_cell, std::u32string_view codes,
                                   engine::Vec2 cell, float advance);

    // The glyph atlas; the built-in font (with one warning) when the image cannot be loaded.
    static const std::shared_ptr<engine::BitmapFont>& atlas();
    // The label font; nullptr (the built-in font, with one warning) when it cannot be loaded.
    static const std::shared_ptr<engine::BitmapFont>& label_font();
    static const engine::GlyphFlicker& flicker();

    // Forgets what was read, so that the next use reads the files again (tests).
    static void reset_for_tests();
};

}  // namespace woolbane
