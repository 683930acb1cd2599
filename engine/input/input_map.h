#pragma once
// InputMap: the named actions of the game and the events bound to them (keys by logical or physical
// code, mouse buttons, touches), changeable at run time. One process-wide map serves the whole game.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_event.h"

namespace engine {

class InputMap {
public:
    static constexpr float DEFAULT_DEADZONE = 0.5f;
    // A binding with this device matches events from every device.
    static constexpr int ALL_DEVICES = -1;

    // How an event relates to one action.
    struct Match {
        bool pressed = false;
        float strength = 0.0f;
    };

    // The process-wide map, filled with the default bindings on first use.
    static InputMap& get();

    InputMap() = default;

    // Clears every action and installs the game's defaults: move_forward W/Up, move_backward S/Down,
    // move_left A/Left, move_right D/Right, jump Space, run Shift, sneak Ctrl, action E, use_item R,
    // inventory Tab, cancel Escape (all by physical key, from every device).
    void load_defaults();
    void clear() { actions_.clear(); }

    // --- actions ---
    bool add_action(const std::string& name, float deadzone = DEFAULT_DEADZONE);   // false when it exists
    bool has_action(std::string_view name) const;
    void erase_action(std::string_view name);
    std::vector<std::string> actions() const;                                      // in creation order
    float action_deadzone(std::string_view name) const;
    void action_set_deadzone(std::string_view name, float deadzone);

    // --- bindings ---
    // Copies of the bound events, in binding order; empty for an unknown action.
    std::vector<std::shared_ptr<const InputEvent>> action_events(std::string_view name) const;
    // Binds a key, mouse button or touch event (its pressed state is ignored); false for an unknown
    // action, an event kind that cannot be bound, or a binding that is already there.
    bool action_add_event(std::string_view name, const InputEvent& binding);
    bool action_erase_event(std::string_view name, const InputEvent& binding);
    void action_erase_events(std::string_view name);
    bool action_has_event(std::string_view name, const InputEvent& binding) const;

    // --- matching ---
    // How `event` drives `action`; nullopt when no binding of the action matches it. An InputEventAction
    // matches its own action by name.
    std::optional<Match> match(const InputEvent& event, std::string_view action) const;
    // Every action the event drives, in creation order.
    std::vector<std::string> actions_for_event(const InputEvent& event) const;
    // The display name of the first key bound to the action (physical code when set, else the key
    // code); "" when the action has no key.
    std::string action_key_label(std::string_view name) const;

    // True when the binding matches the event: same kind, same key or button, matching device.
    static bool binding_matches(const InputEvent& binding, const InputEvent& event);

private:
    struct Action {
        std::string name;
        float deadzone = DEFAULT_DEADZONE;
        std::vector<std::shared_ptr<const InputEvent>> events;
    };
    Action* find(std::string_view name);
    const Action* find(std::string_view name) const;
    static bool same_binding(const InputEvent& a, const InputEvent& b);

    std::vector<Action> actions_;
};

}  // namespace engine
