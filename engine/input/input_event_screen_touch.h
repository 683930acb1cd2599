/*
 * Records one finger going down or lifting, told apart by the pressed flag. The same class serves
 * as a binding in the input map, which keeps only index and device and lets a negative index match
 * whichever finger.
 */
#pragma once
// A finger touched or left the screen.
#include <memory>
#include <string>

#include "engine/input/input_event.h"

namespace engine {

class InputEventScreenTouch : public InputEvent {
public:
    InputEventScreenTouch() = default;
    InputEventScreenTouch(int index_, bool pressed_, Vec2 position_ = Vec2(0.0f)) : index(index_), pressed(pressed_), position(position_) {}
    InputEventType type() const override { return InputEventType::ScreenTouch; }
    std::unique_ptr<InputEvent> clone() const override { return std::make_unique<InputEventScreenTouch>(*this); }
    std::string as_text() const override;
    bool is_pressed() const override { return pressed; }

    int index = 0;                 // which finger
    bool pressed = false;
    Vec2 position{0.0f};           // window pixels
};

}  // namespace engine
