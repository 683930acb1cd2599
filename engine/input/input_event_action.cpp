// InputEventAction: its readable text.
#include "engine/input/input_event_action.h"

#include "engine/input/input_event_text.h"

using engine::input_event_text::pressed_text;

namespace engine {

std::string InputEventAction::as_text() const {
    return "Action " + action + " " + pressed_text(pressed);
}

}  // namespace engine
