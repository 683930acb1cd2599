#pragma once
// PauseMenuPainter: the pause menu's picture. Over the whole window, the background filter (the
// material shaders/pause_background) and a noise texture of 256 x 256 violet specks repeated at its
// own size; then, on the retro 512 x 240 screen in the bitmap font, the title, the rows (the selected
// one white and shimmering), the feedback line and the two help lines. Glyphs are 9 x 13 virtual
// pixels, 9 apart, linearly filtered, each line centred on x 256; codes outside 32..255 draw as "?".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/render/image_texture.h"
#include "engine/render/shader_material.h"

namespace woolbane {

class PauseMenuPainter {
public:
    static constexpr const char* BACKGROUND_SHADER = "shaders/pause_background";
    static constexpr engine::Color BACKGROUND_VEIL{0.05f, 0.03f, 0.12f, 0.7f};
    static constexpr int NOISE_SIZE = 256;
    static constexpr engine::Color NOISE_COLOR{0.22f, 0.2f, 0.45f, 1.0f};
    static constexpr float NOISE_MIN_ALPHA = 0.025f;
    static constexpr float NOISE_MAX_ALPHA = 0.085f;
    static constexpr uint64_t NOISE_SEED = 0x5a05e;

    static constexpr float CENTRE_X = 256.0f;
    static constexpr float TITLE_Y = 16.0f;
    static constexpr float ROWS_MIDDLE_Y = 120.0f;
    static constexpr float ROW_STEP = 17.0f;
    static constexpr float MESSAGE_Y = 197.0f;
    static constexpr float CHOOSE_HELP_Y = 216.0f;
    static constexpr float BACK_HELP_Y = 231.0f;
    static constexpr engine::Vec2 GLYPH_CELL{9.0f, 13.0f};
    static constexpr float GLYPH_ADVANCE = 9.0f;
    static constexpr const char* CHOOSE_HELP = "ARRIBA/ABAJO: ELEGIR   ENTER: ACEPTAR";
    static constexpr const char* BACK_HELP = "ESC: VOLVER";

    // What one frame shows.
    struct View {
        std::string title;
        const std::vector<std::string>* rows = nullptr;
        int selected = 0;
        std::string message;
        double clock = 0.0;
    };

    // The noise texture, made once here.
    PauseMenuPainter();

    void draw(engine::Canvas& canvas, const View& view) const;

    // Where the first of `count` rows stands.
    static float first_row_y(size_t count) { return ROWS_MIDDLE_Y - float(count) * ROW_STEP / 2.0f; }
    // The codes drawn for a text: "?" for codes outside 32..255, and with `shimmer` every code's
    // flicker form at `clock`.
    static std::u32string codes_for(std::string_view text, bool shimmer, double clock);

    const std::shared_ptr<engine::ImageTexture>& noise() const { return noise_; }
    const std::shared_ptr<engine::ShaderMaterial>& background() const { return background_; }

private:
    void draw_line(engine::Canvas& canvas, std::string_view text, float y, engine::Color color, bool shimmer,
                   double clock) const;

    std::shared_ptr<engine::ImageTexture> noise_;
    std::shared_ptr<engine::ShaderMaterial> background_;
};

}  // namespace woolbane
