#pragma once
// A mouse button (or wheel step) pressed or released.
#include <memory>
#include <string>

#include "engine/input/input_event.h"

namespace engine {

class InputEventMouseButton : public InputEvent {
public:
    InputEventMouseButton() = default;
    InputEventMouseButton(MouseButton button_, bool pressed_, Vec2 position_ = Vec2(0.0f))
        : button(button_), pressed(pressed_), position(position_) {}
    InputEventType type() const override { return InputEventType::MouseButton; }
    std::unique_ptr<InputEvent> clone() const override { return std::make_unique<InputEventMouseButton>(*this); }
    std::string as_text() const override;
    bool is_pressed() const override { return pressed; }

    MouseButton button = MouseButton::None;
    bool pressed = false;
    bool double_click = false;
    Vec2 position{0.0f};           // window pixels
    float factor = 1.0f;           // wheel steps for wheel buttons
    bool from_touch = false;       // emulated by the platform from a touch
    KeyModifiers modifiers;
};

}  // namespace engine
