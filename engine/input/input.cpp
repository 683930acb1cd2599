// The tree's input state: action sources and latches, raw keys and mouse, recording and replay.
#include "engine/input/input.h"

#include <algorithm>

#include "engine/input/input_map.h"

namespace engine {

namespace {
// What action_press and InputEventAction hold an action by.
constexpr std::string_view DIRECT_SOURCE = "direct";
}  // namespace

// Keeps action, key, mouse and touch state, and latches changes separately for physics steps and
// frames. An event updates the raw state, then adds or removes a named source on the actions it
// matches, then goes to the tree. Changes set pending flags, which before_physics_step and
// before_frame move into the visible latch and the matching after_ calls clear. Replayed events
// enter through push_platform_event, and steps_done_ is the clock for recording and replay alike.
Input::Input(SceneTree& tree) : tree_(tree) {
    tree_.input_handled_probe = [](const InputEvent& event) { return event.is_handled(); };
}

Input::~Input() { recorder_.close(); }

// --- action state ---

Input::ActionState& Input::state(std::string_view action) {
    // The map's transparent comparator looks up the string_view directly; a std::string is built
    // only for a new action.
    auto it = actions_.find(action);
    if (it == actions_.end()) it = actions_.emplace(std::string(action), ActionState{}).first;
    return it->second;
}

const Input::ActionState* Input::find_state(std::string_view action) const {
    auto it = actions_.find(action);
    return it == actions_.end() ? nullptr : &it->second;
}

// Derives pressed and strength from the sources: the action is held while one remains, and the
// strongest sets the strength. With sources at 0.3 and 0.8 the strength is 0.8; removing the
// second leaves 0.3 and no release.
void Input::update_pressed(ActionState& s) {
    const bool was = s.pressed;
    s.pressed = !s.sources.empty();
    s.strength = 0.0f;
    for (const auto& [source, strength] : s.sources) s.strength = std::max(s.strength, strength);
    // Only a change of pressed marks the latches, so a second key for a held action, or a new
    // strength, does not count as another press.
    if (s.pressed != was) {
        for (LatchState& l : s.latch) (s.pressed ? l.pending_press : l.pending_release) = true;
    }
}

void Input::set_source(std::string_view action, const std::string& source, float strength) {
    ActionState& s = state(action);
    // A source with strength 0 still holds the action, because pressed depends on the map having
    // entries and not on their values.
    s.sources[source] = std::clamp(strength, 0.0f, 1.0f);
    update_pressed(s);
}

void Input::remove_source(std::string_view action, std::string_view source) {
    auto it = actions_.find(action);
    if (it == actions_.end()) return;
    auto src = it->second.sources.find(source);
    if (src == it->second.sources.end()) return;
    it->second.sources.erase(src);
    update_pressed(it->second);
}

// Names what holds an action, so that a release removes just the source its press added. Touch
// index 2 on device 0 gives "touch:2@0", and the same index on another device is a separate
// source.
std::string Input::source_of(const InputEvent& event) {
    const std::string device = "@" + std::to_string(event.device);
    switch (event.type()) {
        case InputEventType::Key: {
            const auto& k = static_cast<const InputEventKey&>(event);
            // Presses and releases of one key carry the same codes; physical first, as bindings do.
            return "key:" + std::to_string(static_cast<uint32_t>(k.physical)) + ":" +
                   std::to_string(static_cast<uint32_t>(k.keycode)) + device;
        }
        case InputEventType::MouseButton:
            return "mouse:" + std::to_string(static_cast<int>(static_cast<const InputEventMouseButton&>(event).button)) + device;
        case InputEventType::ScreenTouch:
            return "touch:" + std::to_string(static_cast<const InputEventScreenTouch&>(event).index) + device;
        default:
            return std::string(DIRECT_SOURCE);
    }
}

void Input::action_press(std::string_view action, float strength) {
    set_source(action, std::string(DIRECT_SOURCE), strength);
}

void Input::action_release(std::string_view action) { remove_source(action, DIRECT_SOURCE); }

void Input::release_all() {
    for (auto& [name, s] : actions_) {
        // Going through update_pressed gives each held action a pending release, so
        // is_action_just_released still reports it.
        s.sources.clear();
        update_pressed(s);
    }
    keys_.clear();
    physical_keys_.clear();
    mouse_buttons_ = 0;
    touches_.clear();
}

void Input::forget_pending_presses() {
    for (auto& [name, s] : actions_)
        for (LatchState& l : s.latch) l.pending_press = false;
}

// --- events ---

void Input::update_raw_state(const InputEvent& event) {
    switch (event.type()) {
        case InputEventType::Key: {
            const auto& k = static_cast<const InputEventKey&>(event);
            // Repeats are skipped, so after release_all a key that is still down does not come
            // back through its echoes.
            if (k.echo) break;
            if (k.pressed) {
                // Key::None stands for an absent code; storing it would make a query for Key::None
                // answer true.
                if (k.keycode != Key::None) keys_.insert(k.keycode);
                if (k.physical != Key::None) physical_keys_.insert(k.physical);
            } else {
                keys_.erase(k.keycode);
                physical_keys_.erase(k.physical);
            }
            break;
        }
        case InputEventType::MouseButton: {
            const auto& m = static_cast<const InputEventMouseButton&>(event);
            mouse_position_ = m.position;
            // Button n uses bit n - 1: button 3 sets 1 << 2, which is 4. Values outside 1 to 16
            // are ignored, which keeps the shift in range.
            const int bit = static_cast<int>(m.button) - 1;
            if (bit < 0 || bit >= 16) break;
            if (m.pressed) mouse_buttons_ |= 1 << bit;
            else mouse_buttons_ &= ~(1 << bit);
            break;
        }
        case InputEventType::MouseMotion: {
            const auto& m = static_cast<const InputEventMouseMotion&>(event);
            mouse_position_ = m.position;
            // Each latch has its own sum because steps and frames consume motion at different
            // moments. Motions (3, 0) and (2, 1) arriving before either runs leave (5, 1) in both.
            for (Vec2& pending : pending_motion_) pending += m.relative;
            break;
        }
        case InputEventType::ScreenTouch: {
            const auto& t = static_cast<const InputEventScreenTouch&>(event);
            if (t.pressed) touches_[t.index] = t.position;
            else touches_.erase(t.index);
            break;
        }
        case InputEventType::ScreenDrag: {
            const auto& d = static_cast<const InputEventScreenDrag&>(event);
            touches_[d.index] = d.position;
            break;
        }
        case InputEventType::Action:
            break;
    }
}

void Input::parse_input_event(InputEvent& event) {
    // The state is updated before dispatch, so a handler that queries Input already sees this key
    // or action as held. The just-pressed flags wait for the next latch.
    update_raw_state(event);
    if (event.type() == InputEventType::Action) {
        const auto& a = static_cast<const InputEventAction&>(event);
        if (a.pressed) set_source(a.action, std::string(DIRECT_SOURCE), a.strength);
        else remove_source(a.action, DIRECT_SOURCE);
    } else if (!event.is_echo()) {
        // An echo does not get here, so a repeat leaves the sources of its actions alone.
        const InputMap& map = InputMap::get();
        const std::string source = source_of(event);
        for (const std::string& action : map.actions_for_event(event)) {
            auto m = map.match(event, action);
            if (m && m->pressed) set_source(action, source, m->strength);
            else remove_source(action, source);
        }
    }
    tree_.dispatch_input(event);
    // Copies the tree's verdict onto the event, where the caller can read it after the return.
    if (tree_.is_input_handled()) event.handled = true;
}

void Input::push_platform_event(InputEvent& event) {
    // Written before parsing, so the entry holds the event as it arrived, without a handled mark
    // set by the dispatch. The entry gets a clone because the event belongs to the caller.
    if (recorder_.is_open()) {
        InputScript::Entry entry;
        entry.step = steps_done_;
        entry.kind = InputScript::Entry::Kind::Event;
        entry.event = event.clone();
        recorder_.write(entry);
    }
    parse_input_event(event);
}

// --- queries ---

bool Input::is_action_pressed(std::string_view action) const {
    const ActionState* s = find_state(action);
    // This is the live state: a key pressed and released between two updates reads false here,
    // while is_action_just_pressed still reports the tap.
    return s && s->pressed;
}

bool Input::is_action_just_pressed(std::string_view action) const {
    const ActionState* s = find_state(action);
    return s && s->latch[phase()].press;
}

bool Input::is_action_just_released(std::string_view action) const {
    const ActionState* s = find_state(action);
    return s && s->latch[phase()].release;
}

float Input::get_action_strength(std::string_view action) const {
    const ActionState* s = find_state(action);
    return s ? s->strength : 0.0f;
}

float Input::get_axis(std::string_view negative, std::string_view positive) const {
    return get_action_strength(positive) - get_action_strength(negative);
}

Vec2 Input::get_vector(std::string_view negative_x, std::string_view positive_x, std::string_view negative_y,
                       std::string_view positive_y, float deadzone) const {
    Vec2 v(get_axis(negative_x, positive_x), get_axis(negative_y, positive_y));
    const float length = glm::length(v);
    if (length <= deadzone || length == 0.0f) return Vec2(0.0f);
    // Two full axes give (1, 1) with length about 1.41, scaled to about (0.71, 0.71). Shorter
    // vectors pass unchanged, so partial strengths survive and are not stretched to make up for
    // the deadzone.
    if (length > 1.0f) v /= length;
    return v;
}

bool Input::is_key_pressed(Key keycode) const { return keys_.count(keycode) != 0; }

bool Input::is_physical_key_pressed(Key physical) const { return physical_keys_.count(physical) != 0; }

bool Input::is_mouse_button_pressed(MouseButton button) const {
    const int bit = static_cast<int>(button) - 1;
    return bit >= 0 && bit < 16 && (mouse_buttons_ & (1 << bit)) != 0;
}

// --- pointer, focus ---

void Input::set_mouse_mode(MouseMode mode) {
    // The mode is kept even without a backend; one installed later is not told about it until the
    // next call.
    mouse_mode_ = mode;
    if (mouse_mode_backend) mouse_mode_backend(mode);
}

void Input::set_mouse_emulates_touch(bool on) {
    mouse_touch_ = on;
    if (mouse_touch_backend) mouse_touch_backend(on);
}

void Input::notify_focus(bool focused) {
    // Repeated reports of the same state emit nothing. The member is set before the signal, so a
    // listener that asks has_focus() gets the new value.
    if (focused == has_focus_) return;
    has_focus_ = focused;
    focus_changed.emit(focused);
}

void Input::notify_app_paused(bool paused) { app_paused.emit(paused); }

// --- recording and replay ---

bool Input::start_recording(const std::string& path) { return recorder_.open(path); }

void Input::set_replay(InputScript script) {
    replay_ = std::move(script);
    // Only the cursor restarts; steps_done_ runs on, so entries for steps already past go in
    // together at the next feed.
    replay_cursor_ = 0;
}

void Input::feed_replay() {
    const auto& entries = replay_.entries();
    // Entries must be in step order, since a later one holds back those behind it. With
    // steps_done_ at 5 and entries for steps 4, 5, 5 and 6, the first three go in and the cursor
    // waits at the fourth.
    while (replay_cursor_ < entries.size() && entries[replay_cursor_].step <= steps_done_) {
        const InputScript::Entry& e = entries[replay_cursor_++];
        switch (e.kind) {
            case InputScript::Entry::Kind::Event:
                if (e.event) {
                    // Dispatch may mark the event as handled, so a clone is sent and the script's
                    // own entry stays as loaded.
                    auto event = e.event->clone();
                    push_platform_event(*event);
                }
                break;
            case InputScript::Entry::Kind::ActionPress:
                action_press(e.action, e.strength);
                break;
            case InputScript::Entry::Kind::ActionRelease:
                action_release(e.action);
                break;
        }
    }
}

// --- phases ---

void Input::begin_latch(Latch latch) {
    for (auto& [name, s] : actions_) {
        LatchState& l = s.latch[latch];
        // Press and release can both become true when a key went down and up since the last latch.
        l.press = l.pending_press;
        l.release = l.pending_release;
        l.pending_press = l.pending_release = false;
    }
    motion_[latch] = pending_motion_[latch];
    pending_motion_[latch] = Vec2(0.0f);
}

void Input::end_latch(Latch latch) {
    // Pending flags are left alone: a change made during this step or frame waits for the next
    // latch.
    for (auto& [name, s] : actions_) s.latch[latch].press = s.latch[latch].release = false;
    motion_[latch] = Vec2(0.0f);
}

void Input::before_physics_step(double) {
    feed_replay();   // entries that fall due between two steps of one frame
    // Latching after the feed lets this step see replayed presses as just pressed. in_physics_ is
    // still false during the feed, so handlers called from it read the frame latch.
    begin_latch(PHYSICS);
    in_physics_ = true;
}

void Input::after_physics_step(double) {
    end_latch(PHYSICS);
    in_physics_ = false;
    // Counted after the step, so events recorded during step N, counting from 0, carry N.
    ++steps_done_;
}

void Input::before_frame(double) {
    // The frame starts where the platform polls its events: replayed input goes in at the same point.
    feed_replay();
    begin_latch(FRAME);
}

void Input::after_frame(double) { end_latch(FRAME); }

}  // namespace engine
