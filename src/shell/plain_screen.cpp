// PlainScreen: the layer, screen, panel and column of a plain screen.
#include "shell/plain_screen.h"

#include "engine/canvas/canvas_layer.h"
#include "engine/io/resource_fs.h"

namespace woolbane {

// Supplies the shared font and builds the node chain of a plain screen: layer, screen, panel,
// column. The returned parts are plain pointers to nodes that live in the parent's tree, so they
// must not be used after the layer is freed.
std::shared_ptr<engine::TrueTypeFont> PlainScreen::font() {
    // Kept per content folder: tests mount several in one run.
    static std::string loaded_from;
    static std::shared_ptr<engine::TrueTypeFont> font;
    // A failed load leaves the font null, so the next call tries again; a changed content folder
    // also forces a reload.
    if (!font || loaded_from != engine::ResourceFS::content_root()) {
        loaded_from = engine::ResourceFS::content_root();
        font = engine::TrueTypeFont::load_packaged(FONT_PATH);
    }
    return font;
}

PlainScreen::Parts PlainScreen::build(engine::Node& parent, const std::string& name, int layer,
                                      engine::Color panel_color, float spacing) {
    Parts parts;
    auto* canvas_layer = parent.add_new_child<engine::CanvasLayer>(name);
    canvas_layer->set_layer(layer);
    parts.layer = canvas_layer;
    parts.screen = canvas_layer->add_new_child<engine::WidgetScreen>("Screen");
    parts.screen->set_screen_font(font());
    parts.panel = parts.screen->add_new_child<engine::ColorRect>("Panel", panel_color);
    parts.column = parts.panel->add_new_child<engine::ColumnBox>("Column");
    parts.column->spacing = spacing;
    return parts;
}

}  // namespace woolbane
