#pragma once
// PlainScreen: the frame of the game's plain interface screens (start gate, controls help,
// statistics consent): a screen layer holding a WidgetScreen in the packaged TrueType font, with a
// panel of one colour over the whole window and a centred column on it.
#include <memory>
#include <string>

#include "engine/canvas/color_rect.h"
#include "engine/canvas/column_box.h"
#include "engine/canvas/widget_screen.h"
#include "engine/render/truetype_font.h"

namespace woolbane {

class PlainScreen {
public:
    // The font of every plain screen: DejaVu Sans, which covers the arrows, the middle dot, the
    // ellipsis, the typographic apostrophe and the roman numeral two the texts use.
    static constexpr const char* FONT_PATH = "assets/fonts/DejaVuSans.ttf";

    struct Parts {
        engine::Node* layer = nullptr;
        engine::WidgetScreen* screen = nullptr;
        engine::ColorRect* panel = nullptr;
        engine::ColumnBox* column = nullptr;
    };

    // Adds the layer (named `name`, drawn on `layer`) under `parent` with the panel and an empty
    // column whose gaps are `spacing` pixels.
    static Parts build(engine::Node& parent, const std::string& name, int layer, engine::Color panel_color, float spacing);
    // The font, read once from the packaged content (nullptr, with a warning, when it cannot be).
    static std::shared_ptr<engine::TrueTypeFont> font();
};

}  // namespace woolbane
