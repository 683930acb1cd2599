// CanvasLayer: registration with the tree's screen layers.
#include "engine/canvas/canvas_layer.h"

#include <nlohmann/json.hpp>

#include "engine/canvas/screen_layers.h"
#include "engine/scene/settings_reader.h"

namespace engine {

// Removes the layer again if it is destroyed while it still has a tree, so that the service keeps
// no dangling pointer. The lookup may come back null, in which case there is nothing to undo.
CanvasLayer::~CanvasLayer() {
    if (tree())
        if (auto* s = tree()->find_service<ScreenLayers>()) s->remove_layer(this);
}

void CanvasLayer::on_enter_tree() {
    Node::on_enter_tree();
    tree()->service<ScreenLayers>().add_layer(this);
}

void CanvasLayer::on_exit_tree() {
    // Runs before the base class's exit, mirroring on_enter_tree, where the base goes first.
    if (auto* s = tree()->find_service<ScreenLayers>()) s->remove_layer(this);
    Node::on_exit_tree();
}

void CanvasLayer::apply_settings(const nlohmann::json& settings) {
    Node::apply_settings(settings);
    SettingsReader::read_int(settings, "layer", layer_, *this, -100000, 100000);
}

}  // namespace engine
