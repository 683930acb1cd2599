// InputEventMouseButton: its readable text.
#include "engine/input/input_event_mouse_button.h"

#include "engine/input/input_event_text.h"

using engine::input_event_text::pressed_text;
using engine::input_event_text::vec_text;

namespace engine {

// Prints the button, its state and the position only; a double click, a wheel factor or held
// modifiers leave no trace in the text.
std::string InputEventMouseButton::as_text() const {
    return "Mouse " + mouse_button_name(button) + " " + pressed_text(pressed) + " at " + vec_text(position);
}

}  // namespace engine
