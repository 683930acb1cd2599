// Input events: readable texts and the action queries answered through the process-wide InputMap.
#include "engine/input/input_event.h"

#include <cstdio>

#include "engine/input/input_map.h"

namespace engine {

namespace {

std::string vec_text(Vec2 v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%g, %g)", double(v.x), double(v.y));
    return buf;
}

const char* pressed_text(bool pressed) { return pressed ? "pressed" : "released"; }

}  // namespace

bool InputEvent::is_action(std::string_view action) const {
    return InputMap::get().match(*this, action).has_value();
}

bool InputEvent::is_action_pressed(std::string_view action, bool allow_echo) const {
    if (is_echo() && !allow_echo) return false;
    auto m = InputMap::get().match(*this, action);
    return m && m->pressed;
}

bool InputEvent::is_action_released(std::string_view action) const {
    auto m = InputMap::get().match(*this, action);
    return m && !m->pressed;
}

float InputEvent::action_strength(std::string_view action) const {
    auto m = InputMap::get().match(*this, action);
    return m ? m->strength : 0.0f;
}

std::string InputEventKey::as_text() const {
    std::string name = key_name(keycode != Key::None ? keycode : physical);
    if (name.empty()) name = "?";
    return "Key " + name + " " + pressed_text(pressed) + (echo ? " (echo)" : "");
}

std::string InputEventMouseButton::as_text() const {
    return "Mouse " + mouse_button_name(button) + " " + pressed_text(pressed) + " at " + vec_text(position);
}

std::string InputEventMouseMotion::as_text() const {
    return "Mouse motion " + vec_text(relative) + " to " + vec_text(position);
}

std::string InputEventScreenTouch::as_text() const {
    return "Touch " + std::to_string(index) + " " + pressed_text(pressed) + " at " + vec_text(position);
}

std::string InputEventScreenDrag::as_text() const {
    return "Drag " + std::to_string(index) + " " + vec_text(relative) + " to " + vec_text(position);
}

std::string InputEventAction::as_text() const {
    return "Action " + action + " " + pressed_text(pressed);
}

}  // namespace engine
