/*
 * Carries one finger's movement: its index, where it is now and the step that led there. The input
 * module fills both vectors in drawing-area pixels, with the index given at touch-down.
 */
#pragma once
// A finger dragged across the screen.
#include <memory>
#include <string>

#include "engine/input/input_event.h"

namespace engine {

class InputEventScreenDrag : public InputEvent {
public:
    InputEventScreenDrag() = default;
    InputEventScreenDrag(int index_, Vec2 position_, Vec2 relative_) : index(index_), position(position_), relative(relative_) {}
    InputEventType type() const override { return InputEventType::ScreenDrag; }
    std::unique_ptr<InputEvent> clone() const override { return std::make_unique<InputEventScreenDrag>(*this); }
    std::string as_text() const override;

    int index = 0;
    Vec2 position{0.0f};
    Vec2 relative{0.0f};
};

}  // namespace engine
