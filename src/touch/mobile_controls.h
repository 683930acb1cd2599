#pragma once
// MobileControls: the touch controls, the process-wide singleton "MobileControls". They turn touches
// into exactly what the keyboard and mouse would give: synthetic key presses for the on-screen
// buttons, analogue presses of the four movement actions for the stick, and view turns for a finger
// dragged on the right half of the screen. Nothing else in the game knows about touch.
//
// They run in every frame, also while the game is paused, so that menus can be worked by touch, and
// draw on screen layer 280, which lets every pointer event through. Each frame they decide the
// context: "menu" while the game is paused, there is no wolf, a level is loading, the language
// overlay is fading, or the wolf's inventory or cinematic lock is set; "game" otherwise. The play
// buttons (jump, run, sneak, use) exist only in "game", and the stick steps like arrow keys in "menu".
//
// Keys are counted: two fingers on one button send one press, and the release when both have lifted.
// Sneak latches: a tap holds its key until the next tap; in menus the key is let go and on the way
// back to play pressed again.
#include <map>
#include <string>

#include "engine/core/math.h"
#include "engine/input/key.h"
#include "engine/scene/node.h"
#include "engine/scene/signal.h"
#include "touch/mobile_controls_painter.h"
#include "contracts/touch_controls.h"
#include "touch/touch_layout.h"

namespace engine {
class CanvasLayer;
class InputEventScreenDrag;
class InputEventScreenTouch;
}

namespace woolbane {

class GameItemContract;
class WolfBody;

class MobileControls : public engine::Node, public TouchControls {
public:
    static constexpr const char* TYPE_NAME = "MobileControls";
    static constexpr int LAYER = 280;
    static constexpr const char* GAME = "game";
    static constexpr const char* MENU = "menu";
    static constexpr float MIN_DRAG_UNIT = 0.01f;   // a drag is divided by the unit, at least this
    // Keys a change of context lets go of (the play buttons' keys, and C for the web build's sneak).
    static constexpr engine::Key CONTEXT_KEYS[] = {engine::Key::Shift, engine::Key::Ctrl, engine::Key::C,
                                                   engine::Key::Space, engine::Key::R};

    enum class FingerKind { Button, Toggle, Stick, Camera };
    struct Finger {
        FingerKind kind = FingerKind::Button;
        engine::Key key = engine::Key::None;   // a button's key
        std::string name;                      // a button's name
    };

    MobileControls();
    ~MobileControls() override;
    const char* type_name() const override { return TYPE_NAME; }

    // --- TouchControls ---
    bool enabled() const override { return enabled_; }
    void release_all() override;

    // Switching on or off lets go of everything first; while on the pointer stays visible and the
    // layer is shown.
    void set_enabled(bool on);
    const std::string& context() const { return context_; }
    const TouchLayout& layout() const { return layout_; }
    // How many touches hold the key (0 when none).
    int held_count(engine::Key key) const;
    engine::Vec2 move_vector() const { return move_vector_; }
    bool sneak_latched() const { return sneak_toggled_; }
    engine::Key sneak_latched_key() const { return sneak_latched_key_; }
    const std::map<int, Finger>& fingers() const { return fingers_; }
    // The layout for the current drawing area and what is present now.
    void rebuild_layout();

protected:
    void on_ready() override;
    void process(double delta) override;
    void on_input(engine::InputEvent& event) override;

private:
    // --- per frame ---
    std::string decide_context() const;
    void enter_context(const std::string& next);

    // --- touches ---
    void touch_down(int index, engine::Vec2 p);
    void touch_up(int index);
    void drag(const engine::InputEventScreenDrag& event);
    void update_stick(engine::Vec2 p);
    bool has_finger(FingerKind kind) const;
    void forget_fingers(FingerKind kind);

    // --- keys ---
    void press_key(engine::Key key);
    void release_key(engine::Key key);
    // Lets go of the key whatever holds it.
    void release_key_fully(engine::Key key);
    void send_key(engine::Key key, bool pressed);
    void release_movement();
    void release_everything();

    // --- the wolf and its inventory ---
    WolfBody* wolf() const;
    bool wheel_open() const;
    void toggle_wheel();
    void close_wheel_cancelled();
    const GameItemContract* held_item() const;
    bool wolf_holds_item() const;
    std::string use_icon_path() const;
    engine::Key sneak_key() const;

    void draw(engine::Canvas& canvas);

    bool enabled_ = false;
    std::string context_ = MENU;
    TouchLayout layout_;
    std::map<int, Finger> fingers_;
    std::map<engine::Key, int> held_keys_;
    engine::Vec2 move_vector_{0.0f};
    engine::Vec2 stick_origin_{0.0f};
    engine::Vec2 stick_position_{0.0f};
    engine::Key stick_arrow_ = engine::Key::None;   // the arrow the stick holds in menus
    bool sneak_toggled_ = false;
    engine::Key sneak_latched_key_ = engine::Key::None;
    engine::WeakRef<engine::Node> last_scene_;
    const engine::Node* last_scene_seen_ = nullptr;
    engine::WeakRef<engine::CanvasLayer> layer_;
    MobileControlsPainter painter_;
    engine::Connection focus_connection_;
    engine::Connection pause_connection_;
};

}  // namespace woolbane
