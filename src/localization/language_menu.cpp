// LanguageMenu: its overlays, the help key and the hand-over from the start gate.
#include "localization/language_menu.h"

#include "engine/input/input_event.h"
#include "engine/scene/scene_tree.h"
#include "ui/first_run_help.h"
#include "ui/optional_statistics.h"
#include "updates/update_service.h"

namespace woolbane {

LanguageMenu::LanguageMenu() : engine::Node(NODE_NAME) { set_process_mode(engine::ProcessMode::Always); }

// Null until on_ready has made the overlay, and again once that node is freed, so callers test the
// result.
OptionalStatistics* LanguageMenu::statistics() const { return statistics_.get(); }
FirstRunHelp* LanguageMenu::help() const { return help_.get(); }

void LanguageMenu::on_ready() {
    statistics_ = add_new_child<OptionalStatistics>();
    help_ = add_new_child<FirstRunHelp>();
}

void LanguageMenu::startup_entered() {
    // Either step is skipped when its node is absent; a missing update service does not keep the
    // consent from opening.
    if (auto* updates = dynamic_cast<UpdateService*>(tree()->singleton(UpdateService::NODE_NAME))) updates->confirm_boot();
    if (OptionalStatistics* consent = statistics()) consent->open_if_needed();
}

void LanguageMenu::on_input(engine::InputEvent& event) {
    // Returns without accepting the event, so it stays available to the dialog.
    if (OptionalStatistics* consent = statistics(); consent && consent->dialog()) return;
    const auto* key = dynamic_cast<const engine::InputEventKey*>(&event);
    // Echoes are ignored, so holding the key down toggles the help once instead of flickering it.
    if (key && key->pressed && !key->echo && key->key_or_physical() == engine::Key::H) {
        if (FirstRunHelp* first_run = help()) first_run->toggle();
        // The key is consumed even when the help node is gone.
        event.accept();
        tree()->set_input_as_handled();
    }
}

}  // namespace woolbane
