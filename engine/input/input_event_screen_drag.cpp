// InputEventScreenDrag: its readable text.
#include "engine/input/input_event_screen_drag.h"

#include "engine/input/input_event_text.h"

using engine::input_event_text::vec_text;

namespace engine {

// Finger 1 moved by (4, 0) to (60, 20) reads "Drag 1 (4, 0) to (60, 20)".
std::string InputEventScreenDrag::as_text() const {
    return "Drag " + std::to_string(index) + " " + vec_text(relative) + " to " + vec_text(position);
}

}  // namespace engine
