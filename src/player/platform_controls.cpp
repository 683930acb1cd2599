// PlatformControls: the web build's sneak key and key labels.
#include "player/platform_controls.h"

#include "engine/input/input_event_key.h"
#include "engine/input/input_map.h"
#include "engine/platform/platform.h"

namespace woolbane {

void PlatformControls::configure() {
    if (!engine::Platform::is_web()) return;
    engine::InputMap& map = engine::InputMap::get();
    if (!map.has_action(WEB_SNEAK_ACTION)) map.add_action(WEB_SNEAK_ACTION);
    // Clearing first leaves C as the action's one binding, and a repeated call does not pile up
    // events.
    map.action_erase_events(WEB_SNEAK_ACTION);
    engine::InputEventKey c;
    // The physical key is a place on the keyboard, so the binding does not move with the layout.
    c.physical = engine::Key::C;
    c.device = engine::InputMap::ALL_DEVICES;
    map.action_add_event(WEB_SNEAK_ACTION, c);
}

std::string PlatformControls::key_label(std::string_view action) { return engine::InputMap::get().action_key_label(action); }

}  // namespace woolbane
