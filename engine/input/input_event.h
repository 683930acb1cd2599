#pragma once
// Input events: what the platform (keyboard, mouse, touch screen) and synthetic sources hand to the
// scene tree. The tree passes an event through its stages (on_input, the interface, on_unhandled_input)
// and stops once a handler has accepted it. Each event kind lives in its own header; they are all
// included at the end so that this header alone sees every kind.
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

}  // namespace engine

// Every event kind, for code that includes only this header.
#include "engine/input/input_event_key.h"
#include "engine/input/input_event_mouse_button.h"
#include "engine/input/input_event_mouse_motion.h"
#include "engine/input/input_event_screen_touch.h"
#include "engine/input/input_event_screen_drag.h"
#include "engine/input/input_event_action.h"
