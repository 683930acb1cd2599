#pragma once
// Input: the tree's input state. Every event (from the platform, the touch controls or a test) goes
// through parse_input_event, which updates the action, key and mouse state and then hands the event to
// the tree's stages (on_input, the interface, on_unhandled_input).
//
// "Just pressed" and "just released" are latched twice: a press is seen by exactly one physics step
// (the next one to run) and by exactly one per-frame update (the next one), even when it is released
// again before either runs. Queries answer from the physics latch inside a physics step and from the
// frame latch elsewhere. Relative mouse motion is accumulated the same way.
//
// Reached as tree.service<Input>().
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/input/input_event.h"
#include "engine/input/input_recorder.h"
#include "engine/input/input_script.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/signal.h"

namespace engine {

enum class MouseMode { Visible, Hidden, Captured };

class Input : public TreeService {
public:
    explicit Input(SceneTree& tree);
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // --- feeding events ---
    // Updates the state from the event, then dispatches it through the tree. Synthetic events (touch
    // controls, tests) come in here.
    void parse_input_event(InputEvent& event);
    // An event from the operating system: written to the recording when one runs, then parsed.
    void push_platform_event(InputEvent& event);
    // Presses an action by name with a strength in [0, 1] (pressing again only changes the strength),
    // without an event. action_release undoes only what action_press did: keys bound to the action and
    // still held keep it pressed.
    void action_press(std::string_view action, float strength = 1.0f);
    void action_release(std::string_view action);
    // Releases every action, key, button and touch (no events are sent).
    void release_all();
    // Presses that have not yet been seen by a physics step or a frame update are not seen as "just
    // pressed" by them: a key that an overlay took (the press that closes it) does not act again in
    // the game beneath it. What is held stays held; releases are kept.
    void forget_pending_presses();

    // --- actions ---
    bool is_action_pressed(std::string_view action) const;
    bool is_action_just_pressed(std::string_view action) const;
    bool is_action_just_released(std::string_view action) const;
    float get_action_strength(std::string_view action) const;
    // strength(positive) - strength(negative).
    float get_axis(std::string_view negative, std::string_view positive) const;
    // (x, y) from four actions, length at most 1; zero when shorter than the deadzone.
    Vec2 get_vector(std::string_view negative_x, std::string_view positive_x, std::string_view negative_y,
                    std::string_view positive_y, float deadzone = 0.0f) const;

    // --- raw state ---
    bool is_key_pressed(Key keycode) const;
    bool is_physical_key_pressed(Key physical) const;
    bool is_mouse_button_pressed(MouseButton button) const;
    Vec2 mouse_position() const { return mouse_position_; }
    // Relative mouse motion that arrived before the current physics step (inside one) or frame.
    Vec2 mouse_motion() const { return motion_[phase()]; }
    bool is_touch_pressed(int index) const { return touches_.count(index) != 0; }

    // --- mouse pointer ---
    void set_mouse_mode(MouseMode mode);
    MouseMode mouse_mode() const { return mouse_mode_; }
    // The platform applies the mode here (the SDL module captures the pointer); headless leaves it unset.
    std::function<void(MouseMode)> mouse_mode_backend;
    // Whether the mouse also acts as a finger (its presses and drags arrive as touches too), for
    // on-screen touch controls on a machine without a touch screen.
    void set_mouse_emulates_touch(bool on);
    bool mouse_emulates_touch() const { return mouse_touch_; }
    std::function<void(bool)> mouse_touch_backend;

    // --- focus and system pause (the platform calls notify_*) ---
    Signal<bool> focus_changed;   // true when focus came back
    Signal<bool> app_paused;      // true when the system paused the application, false on resume
    void notify_focus(bool focused);
    void notify_app_paused(bool paused);
    bool has_focus() const { return has_focus_; }

    // --- recording and replay ---
    bool start_recording(const std::string& path);
    void stop_recording() { recorder_.close(); }
    bool is_recording() const { return recorder_.is_open(); }
    // Entries of step N go in at the start of the frame that runs physics step N (just before the step
    // when one frame runs several), through the same path as platform events.
    void set_replay(InputScript script);
    bool replay_finished() const { return replay_cursor_ >= replay_.entries().size(); }

    // --- phases ---
    bool in_physics_step() const { return in_physics_; }
    uint64_t physics_steps_done() const { return steps_done_; }

    void before_physics_step(double delta) override;
    void after_physics_step(double delta) override;
    void before_frame(double delta) override;
    void after_frame(double delta) override;

private:
    enum Latch { PHYSICS = 0, FRAME = 1 };
    struct LatchState {
        bool pending_press = false;
        bool pending_release = false;
        bool press = false;
        bool release = false;
    };
    struct ActionState {
        std::map<std::string, float, std::less<>> sources;   // what holds the action, with its strength
        bool pressed = false;
        float strength = 0.0f;
        LatchState latch[2];
    };

    int phase() const { return in_physics_ ? PHYSICS : FRAME; }
    ActionState& state(std::string_view action);
    const ActionState* find_state(std::string_view action) const;
    void set_source(std::string_view action, const std::string& source, float strength);
    void remove_source(std::string_view action, std::string_view source);
    void update_pressed(ActionState& s);
    void update_raw_state(const InputEvent& event);
    void begin_latch(Latch latch);
    void end_latch(Latch latch);
    void feed_replay();
    static std::string source_of(const InputEvent& event);

    SceneTree& tree_;
    std::map<std::string, ActionState, std::less<>> actions_;
    std::set<Key> keys_;
    std::set<Key> physical_keys_;
    int mouse_buttons_ = 0;
    Vec2 mouse_position_{0.0f};
    Vec2 pending_motion_[2] = {Vec2(0.0f), Vec2(0.0f)};
    Vec2 motion_[2] = {Vec2(0.0f), Vec2(0.0f)};
    std::map<int, Vec2> touches_;
    MouseMode mouse_mode_ = MouseMode::Visible;
    bool mouse_touch_ = false;
    bool has_focus_ = true;
    bool in_physics_ = false;
    uint64_t steps_done_ = 0;
    InputRecorder recorder_;
    InputScript replay_;
    size_t replay_cursor_ = 0;
};

}  // namespace engine
