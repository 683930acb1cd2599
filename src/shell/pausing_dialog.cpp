// PausingDialog: what a dialog takes on opening and gives back on closing.
#include "shell/pausing_dialog.h"

#include "contracts/touch_controls.h"

namespace woolbane {

PlainScreen::Parts PausingDialog::open(engine::Node& owner, const std::string& name, int layer, float spacing, bool modal) {
    engine::SceneTree& tree = *owner.tree();
    engine::Input& input = tree.service<engine::Input>();
    prior_pause_ = tree.paused();
    prior_mouse_ = input.mouse_mode();
    tree.set_paused(true);
    input.set_mouse_mode(engine::MouseMode::Visible);
    owner.add_to_group(TouchControls::SUSPENDING_GROUP);
    PlainScreen::Parts parts = PlainScreen::build(owner, name, layer, PANEL_COLOR, spacing);
    parts.screen->set_modal(modal);
    layer_ = parts.layer;
    screen_ = parts.screen;
    return parts;
}

void PausingDialog::close(engine::Node& owner) {
    if (engine::Node* layer = layer_.get()) {
        // Hidden at once, freed at the end of the frame: one of its buttons may be the caller.
        layer->set_visible(false);
        layer->queue_free();
    }
    layer_.reset();
    screen_.reset();
    owner.remove_from_group(TouchControls::SUSPENDING_GROUP);
    if (engine::SceneTree* tree = owner.tree()) {
        tree->set_paused(prior_pause_);
        engine::Input& input = tree->service<engine::Input>();
        input.set_mouse_mode(prior_mouse_);
        // The key that closed the dialog (Space or Enter on its button) was the dialog's: the wolf
        // must not jump or act on it as the game runs again.
        input.forget_pending_presses();
    }
}

}  // namespace woolbane
