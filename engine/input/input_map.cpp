// The action table: default bindings, run-time rebinding and event-to-action matching.
#include "engine/input/input_map.h"

#include <algorithm>

namespace engine {

namespace {

// Builds the copy that action_add_event stores, so the table never shares the caller's event. A
// kind that cannot be bound gives nullptr, which the caller turns into false.
std::unique_ptr<InputEvent> normalized_binding(const InputEvent& binding) {
    // A binding keeps only what identifies the input; the pressed and handled states are dropped.
    switch (binding.type()) {
        case InputEventType::Key: {
            // The key is copied whole and then stripped, so codes, device and modifiers survive.
            // The other two cases start from a fresh event and copy over only what they keep.
            auto k = std::make_unique<InputEventKey>(static_cast<const InputEventKey&>(binding));
            k->pressed = false;
            k->echo = false;
            k->unicode = 0;
            k->handled = false;
            return k;
        }
        case InputEventType::MouseButton: {
            auto m = std::make_unique<InputEventMouseButton>();
            const auto& src = static_cast<const InputEventMouseButton&>(binding);
            m->button = src.button;
            m->device = src.device;
            m->modifiers = src.modifiers;
            return m;
        }
        case InputEventType::ScreenTouch: {
            auto t = std::make_unique<InputEventScreenTouch>();
            t->index = static_cast<const InputEventScreenTouch&>(binding).index;
            t->device = binding.device;
            return t;
        }
        default:
            return nullptr;
    }
}

// The wildcard works one way: a binding with ALL_DEVICES takes an event from device 3, but a
// binding for device 3 does not take an event whose device is -1.
bool device_matches(int binding_device, int event_device) {
    return binding_device == InputMap::ALL_DEVICES || binding_device == event_device;
}

}  // namespace

InputMap& InputMap::get() {
    // C++ runs this initializer once, even when several threads arrive first together; the table
    // itself takes no lock afterwards.
    static InputMap map = [] {
        InputMap m;
        m.load_defaults();
        return m;
    }();
    return map;
}

void InputMap::load_defaults() {
    // Starting from an empty table also drops bindings changed at run time; otherwise add_action
    // would refuse the existing names and old bindings would stay.
    clear();
    struct Default {
        const char* action;
        Key keys[2];
    };
    static constexpr Default DEFAULTS[] = {
        {"move_forward", {Key::W, Key::Up}},   {"move_backward", {Key::S, Key::Down}},
        {"move_left", {Key::A, Key::Left}},    {"move_right", {Key::D, Key::Right}},
        {"jump", {Key::Space, Key::None}},     {"run", {Key::Shift, Key::None}},
        {"sneak", {Key::Ctrl, Key::None}},     {"action", {Key::E, Key::None}},
        {"use_item", {Key::R, Key::None}},     {"inventory", {Key::Tab, Key::None}},
        {"cancel", {Key::Escape, Key::None}},
    };
    for (const Default& d : DEFAULTS) {
        add_action(d.action);
        for (Key key : d.keys) {
            // Key::None only pads the two-slot array for single-key actions such as jump.
            if (key == Key::None) continue;
            InputEventKey binding;
            // Only the physical code is set, so binding_matches compares key positions and the
            // movement keys keep their places in another keyboard layout.
            binding.physical = key;
            binding.device = ALL_DEVICES;
            action_add_event(d.action, binding);
        }
    }
}

// The pointer leads into actions_, so it must not be kept across adding or erasing an action.
InputMap::Action* InputMap::find(std::string_view name) {
    for (Action& a : actions_) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

const InputMap::Action* InputMap::find(std::string_view name) const {
    // Reuses the scan above, which changes nothing; the result goes back out as const.
    return const_cast<InputMap*>(this)->find(name);
}

bool InputMap::add_action(const std::string& name, float deadzone) {
    // Names are unique and not empty, so find has at most one answer. Adding an existing action
    // leaves its deadzone and bindings alone.
    if (name.empty() || find(name)) return false;
    actions_.push_back(Action{name, deadzone, {}});
    return true;
}

bool InputMap::has_action(std::string_view name) const { return find(name) != nullptr; }

void InputMap::erase_action(std::string_view name) {
    std::erase_if(actions_, [&](const Action& a) { return a.name == name; });
}

std::vector<std::string> InputMap::actions() const {
    std::vector<std::string> names;
    names.reserve(actions_.size());
    for (const Action& a : actions_) names.push_back(a.name);
    return names;
}

float InputMap::action_deadzone(std::string_view name) const {
    const Action* a = find(name);
    return a ? a->deadzone : DEFAULT_DEADZONE;
}

void InputMap::action_set_deadzone(std::string_view name, float deadzone) {
    if (Action* a = find(name)) a->deadzone = deadzone;
}

std::vector<std::shared_ptr<const InputEvent>> InputMap::action_events(std::string_view name) const {
    const Action* a = find(name);
    // The vector is a copy, but its pointers share the const events with the table, so they
    // outlive a later erase.
    return a ? a->events : std::vector<std::shared_ptr<const InputEvent>>{};
}

// Decides duplicates and erasing, and is stricter than binding_matches: devices must be equal and
// both key codes must agree. One action can therefore hold the same key for ALL_DEVICES and for
// device 0.
bool InputMap::same_binding(const InputEvent& a, const InputEvent& b) {
    if (a.type() != b.type() || a.device != b.device) return false;
    switch (a.type()) {
        case InputEventType::Key: {
            const auto& ka = static_cast<const InputEventKey&>(a);
            const auto& kb = static_cast<const InputEventKey&>(b);
            return ka.keycode == kb.keycode && ka.physical == kb.physical;
        }
        case InputEventType::MouseButton:
            return static_cast<const InputEventMouseButton&>(a).button == static_cast<const InputEventMouseButton&>(b).button;
        case InputEventType::ScreenTouch:
            return static_cast<const InputEventScreenTouch&>(a).index == static_cast<const InputEventScreenTouch&>(b).index;
        default:
            return false;
    }
}

bool InputMap::action_add_event(std::string_view name, const InputEvent& binding) {
    Action* a = find(name);
    if (!a) return false;
    auto stored = normalized_binding(binding);
    if (!stored) return false;
    // Only this action is searched, so one key may drive several actions.
    for (const auto& e : a->events) {
        if (same_binding(*e, *stored)) return false;
    }
    a->events.push_back(std::move(stored));
    return true;
}

bool InputMap::action_erase_event(std::string_view name, const InputEvent& binding) {
    Action* a = find(name);
    if (!a) return false;
    const size_t before = a->events.size();
    // The device counts here too: an event with device 0 does not remove a default binding, which
    // was stored with ALL_DEVICES.
    std::erase_if(a->events, [&](const std::shared_ptr<const InputEvent>& e) { return same_binding(*e, binding); });
    return a->events.size() != before;
}

void InputMap::action_erase_events(std::string_view name) {
    if (Action* a = find(name)) a->events.clear();
}

bool InputMap::action_has_event(std::string_view name, const InputEvent& binding) const {
    const Action* a = find(name);
    if (!a) return false;
    return std::any_of(a->events.begin(), a->events.end(),
                       [&](const std::shared_ptr<const InputEvent>& e) { return same_binding(*e, binding); });
}

bool InputMap::binding_matches(const InputEvent& binding, const InputEvent& event) {
    if (binding.type() != event.type() || !device_matches(binding.device, event.device)) return false;
    switch (binding.type()) {
        case InputEventType::Key: {
            const auto& b = static_cast<const InputEventKey&>(binding);
            const auto& e = static_cast<const InputEventKey&>(event);
            // A physical code decides alone and the logical one is then ignored. Without a
            // physical code the logical one must be set, or an empty binding would match events
            // whose keycode is None.
            if (b.physical != Key::None) return e.physical == b.physical;
            return b.keycode != Key::None && e.keycode == b.keycode;
        }
        case InputEventType::MouseButton:
            return static_cast<const InputEventMouseButton&>(binding).button ==
                   static_cast<const InputEventMouseButton&>(event).button;
        case InputEventType::ScreenTouch: {
            const int index = static_cast<const InputEventScreenTouch&>(binding).index;
            // A negative index in the binding accepts whichever finger; 0 accepts finger 0 only.
            return index < 0 || index == static_cast<const InputEventScreenTouch&>(event).index;
        }
        default:
            return false;
    }
}

std::optional<InputMap::Match> InputMap::match(const InputEvent& event, std::string_view action) const {
    // Action events are compared by name without consulting the table, so one can match an action
    // that was never added. A pressed strength of 1.7 becomes 1, and a release gives 0.
    if (event.type() == InputEventType::Action) {
        const auto& a = static_cast<const InputEventAction&>(event);
        if (a.action != action) return std::nullopt;
        return Match{a.pressed, a.pressed ? std::clamp(a.strength, 0.0f, 1.0f) : 0.0f};
    }
    const Action* a = find(action);
    if (!a) return std::nullopt;
    // The first matching binding settles the answer. These kinds are on or off, so strength is 1
    // or 0.
    for (const auto& binding : a->events) {
        if (binding_matches(*binding, event)) {
            const bool pressed = event.is_pressed();
            return Match{pressed, pressed ? 1.0f : 0.0f};
        }
    }
    return std::nullopt;
}

std::vector<std::string> InputMap::actions_for_event(const InputEvent& event) const {
    std::vector<std::string> out;
    if (event.type() == InputEventType::Action) {
        const auto& a = static_cast<const InputEventAction&>(event);
        // Unlike match, this asks that the action exists, so an unknown name gives an empty list.
        if (find(a.action)) out.push_back(a.action);
        return out;
    }
    for (const Action& a : actions_) {
        if (match(event, a.name)) out.push_back(a.name);
    }
    return out;
}

std::string InputMap::action_key_label(std::string_view name) const {
    const Action* a = find(name);
    if (!a) return "";
    for (const auto& e : a->events) {
        if (e->type() == InputEventType::Key) return key_name(static_cast<const InputEventKey&>(*e).key_or_physical());
    }
    return "";
}

}  // namespace engine
