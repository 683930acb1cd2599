/*
 * Carries an action name, a pressed flag and a strength, which Input::parse_input_event applies to
 * that action directly, without looking up bindings. clone uses the copy constructor, so the
 * device and the handled mark come along.
 */
#pragma once
// An action pressed or released by name, without a device behind it.
#include <memory>
#include <string>
#include <utility>

#include "engine/input/input_event.h"

namespace engine {

class InputEventAction : public InputEvent {
public:
    InputEventAction() = default;
    InputEventAction(std::string action_, bool pressed_, float strength_ = 1.0f)
        : action(std::move(action_)), pressed(pressed_), strength(strength_) {}
    InputEventType type() const override { return InputEventType::Action; }
    std::unique_ptr<InputEvent> clone() const override { return std::make_unique<InputEventAction>(*this); }
    std::string as_text() const override;
    bool is_pressed() const override { return pressed; }

    std::string action;
    bool pressed = false;
    // Stored as given; Input clamps it to [0, 1] when it applies the event.
    float strength = 1.0f;
};

}  // namespace engine
