// InputEventKey: its readable text.
#include "engine/input/input_event_key.h"

#include "engine/input/input_event_text.h"

using engine::input_event_text::pressed_text;

namespace engine {

std::string InputEventKey::as_text() const {
    std::string name = key_name(keycode != Key::None ? keycode : physical);
    // A key without a name still reads as one (push_back: gcc 12 misreports -Wrestrict on = "?").
    if (name.empty()) name.push_back('?');
    return "Key " + name + " " + pressed_text(pressed) + (echo ? " (echo)" : "");
}

}  // namespace engine
