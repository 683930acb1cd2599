#pragma once
// A keyboard key pressed, released or repeated.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/input/input_event.h"

namespace engine {

class InputEventKey : public InputEvent {
public:
    InputEventKey() = default;
    // Both codes set to the same key: what synthetic keys send.
    InputEventKey(Key key, bool pressed_, bool echo_ = false) : pressed(pressed_), echo(echo_), keycode(key), physical(key) {}
    InputEventType type() const override { return InputEventType::Key; }
    std::unique_ptr<InputEvent> clone() const override { return std::make_unique<InputEventKey>(*this); }
    std::string as_text() const override;
    bool is_pressed() const override { return pressed; }
    bool is_echo() const override { return echo; }
    // The key a binding or a label should use: the physical code when set, else the logical one.
    Key key_or_physical() const { return physical != Key::None ? physical : keycode; }

    bool pressed = false;
    bool echo = false;             // an automatic repeat while the key is held
    Key keycode = Key::None;       // logical: what the key means in the current layout
    Key physical = Key::None;      // physical: where the key sits
    uint32_t unicode = 0;          // the character typed, 0 for none
    KeyModifiers modifiers;
};

}  // namespace engine
