#pragma once
// Input events: what the platform (keyboard, mouse, touch screen) and synthetic sources hand to the
// scene tree. The tree passes an event through its stages (on_input, the interface, on_unhandled_input)
// and stops once a handler has accepted it. The event kinds are small records kept together here.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/input/key.h"

namespace engine {

enum class InputEventType { Key, MouseButton, MouseMotion, ScreenTouch, ScreenDrag, Action };

class InputEvent {
public:
    // Synthetic keys of the touch controls come from this device; platform devices count from 0.
    static constexpr int DEVICE_SYNTHETIC = 100;

    virtual ~InputEvent() = default;
    virtual InputEventType type() const = 0;
    virtual std::unique_ptr<InputEvent> clone() const = 0;
    // "Key W pressed", "Mouse motion (3, -2)", for logs and tests.
    virtual std::string as_text() const = 0;
    virtual bool is_pressed() const { return false; }
    virtual bool is_echo() const { return false; }

    // --- the handled mark: a handler accepts the event to stop the remaining stages ---
    bool handled = false;
    void accept() { handled = true; }
    bool is_handled() const { return handled; }

    // --- actions of the process-wide InputMap that this event triggers ---
    bool is_action(std::string_view action) const;                             // matches a binding
    bool is_action_pressed(std::string_view action, bool allow_echo = false) const;
    bool is_action_released(std::string_view action) const;
    float action_strength(std::string_view action) const;                      // 0 when no binding matches

    int device = 0;

protected:
    InputEvent() = default;
    InputEvent(const InputEvent&) = default;
    InputEvent& operator=(const InputEvent&) = default;
};

// Modifier keys held when a key or mouse button event happened.
struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
    bool operator==(const KeyModifiers&) const = default;
};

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

// An action pressed or released by name, without a device behind it.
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
    float strength = 1.0f;
};

}  // namespace engine
