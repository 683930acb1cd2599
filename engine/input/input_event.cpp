// Input events: the action queries answered through the process-wide InputMap.
#include "engine/input/input_event.h"

#include "engine/input/input_map.h"

namespace engine {

// Answers an event's questions about actions by matching it against the process-wide InputMap on
// each call; the event itself stores no result. Without a match the answers are false or a
// strength of 0.
bool InputEvent::is_action(std::string_view action) const {
    return InputMap::get().match(*this, action).has_value();
}

bool InputEvent::is_action_pressed(std::string_view action, bool allow_echo) const {
    if (is_echo() && !allow_echo) return false;
    auto m = InputMap::get().match(*this, action);
    return m && m->pressed;
}

bool InputEvent::is_action_released(std::string_view action) const {
    auto m = InputMap::get().match(*this, action);
    // An event that matches no binding is neither pressed nor released, so this is not the
    // negation of is_action_pressed.
    return m && !m->pressed;
}

float InputEvent::action_strength(std::string_view action) const {
    auto m = InputMap::get().match(*this, action);
    return m ? m->strength : 0.0f;
}

}  // namespace engine
