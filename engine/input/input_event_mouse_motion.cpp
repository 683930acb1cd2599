// InputEventMouseMotion: its readable text.
#include "engine/input/input_event_mouse_motion.h"

#include "engine/input/input_event_text.h"

using engine::input_event_text::vec_text;

namespace engine {

// The motion comes before the position: relative (3, -2) at (100, 50) reads "Mouse motion (3, -2)
// to (100, 50)".
std::string InputEventMouseMotion::as_text() const {
    return "Mouse motion " + vec_text(relative) + " to " + vec_text(position);
}

}  // namespace engine
