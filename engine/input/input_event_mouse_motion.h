#pragma once
// The mouse pointer moved.
#include <memory>
#include <string>

#include "engine/input/input_event.h"

namespace engine {

class InputEventMouseMotion : public InputEvent {
public:
    InputEventMouseMotion() = default;
    explicit InputEventMouseMotion(Vec2 relative_, Vec2 position_ = Vec2(0.0f)) : position(position_), relative(relative_) {}
    InputEventType type() const override { return InputEventType::MouseMotion; }
    std::unique_ptr<InputEvent> clone() const override { return std::make_unique<InputEventMouseMotion>(*this); }
    std::string as_text() const override;

    Vec2 position{0.0f};           // window pixels
    Vec2 relative{0.0f};           // motion since the last event; also while the pointer is captured
    int button_mask = 0;           // bit (button - 1) set per held button
    bool from_touch = false;
};

}  // namespace engine
