// InputEventScreenTouch: its readable text.
#include "engine/input/input_event_screen_touch.h"

#include "engine/input/input_event_text.h"

using engine::input_event_text::pressed_text;
using engine::input_event_text::vec_text;

namespace engine {

// The state follows the finger's index: finger 0 lifted at (10, 20) reads "Touch 0 released at
// (10, 20)".
std::string InputEventScreenTouch::as_text() const {
    return "Touch " + std::to_string(index) + " " + pressed_text(pressed) + " at " + vec_text(position);
}

}  // namespace engine
