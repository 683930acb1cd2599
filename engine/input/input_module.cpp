// SDL events turned into engine input events, plus the recording and replay switches of a run.
#include "engine/input/input_module.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/sdl_thread.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_tree.h"

namespace engine {

namespace {

// Letters, digits 1 to 9, function keys and keypad digits are consecutive in both numberings, so
// an offset is enough: SDL_SCANCODE_C is 2 past A and gives 'A' + 2, which is 'C'. SDL places each
// zero after its nine, so both zeros are left to the switch.
Key key_from_sdl_scancode(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return static_cast<Key>('A' + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return static_cast<Key>('1' + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<uint32_t>(Key::F1) + (sc - SDL_SCANCODE_F1));
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return static_cast<Key>(static_cast<uint32_t>(Key::Kp1) + (sc - SDL_SCANCODE_KP_1));
    switch (sc) {
        case SDL_SCANCODE_0: return Key::Num0;
        case SDL_SCANCODE_KP_0: return Key::Kp0;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_APOSTROPHE: return Key::Apostrophe;
        case SDL_SCANCODE_COMMA: return Key::Comma;
        case SDL_SCANCODE_MINUS: return Key::Minus;
        case SDL_SCANCODE_PERIOD: return Key::Period;
        case SDL_SCANCODE_SLASH: return Key::Slash;
        case SDL_SCANCODE_SEMICOLON: return Key::Semicolon;
        case SDL_SCANCODE_EQUALS: return Key::Equal;
        case SDL_SCANCODE_LEFTBRACKET: return Key::BracketLeft;
        case SDL_SCANCODE_BACKSLASH: return Key::Backslash;
        case SDL_SCANCODE_RIGHTBRACKET: return Key::BracketRight;
        case SDL_SCANCODE_GRAVE: return Key::Grave;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_RETURN: return Key::Enter;
        case SDL_SCANCODE_INSERT: return Key::Insert;
        case SDL_SCANCODE_DELETE: return Key::Delete;
        case SDL_SCANCODE_PAUSE: return Key::Pause;
        case SDL_SCANCODE_PRINTSCREEN: return Key::PrintScreen;
        case SDL_SCANCODE_HOME: return Key::Home;
        case SDL_SCANCODE_END: return Key::End;
        case SDL_SCANCODE_PAGEUP: return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_DOWN: return Key::Down;
        // Left and right modifier keys become one key, so a binding on Shift answers to both
        // sides.
        case SDL_SCANCODE_LSHIFT: case SDL_SCANCODE_RSHIFT: return Key::Shift;
        case SDL_SCANCODE_LCTRL: case SDL_SCANCODE_RCTRL: return Key::Ctrl;
        case SDL_SCANCODE_LALT: case SDL_SCANCODE_RALT: return Key::Alt;
        case SDL_SCANCODE_LGUI: case SDL_SCANCODE_RGUI: return Key::Meta;
        case SDL_SCANCODE_CAPSLOCK: return Key::CapsLock;
        case SDL_SCANCODE_NUMLOCKCLEAR: return Key::NumLock;
        case SDL_SCANCODE_SCROLLLOCK: return Key::ScrollLock;
        case SDL_SCANCODE_APPLICATION: return Key::Menu;
        case SDL_SCANCODE_KP_MULTIPLY: return Key::KpMultiply;
        case SDL_SCANCODE_KP_DIVIDE: return Key::KpDivide;
        case SDL_SCANCODE_KP_MINUS: return Key::KpSubtract;
        case SDL_SCANCODE_KP_PLUS: return Key::KpAdd;
        case SDL_SCANCODE_KP_PERIOD: return Key::KpPeriod;
        case SDL_SCANCODE_KP_ENTER: return Key::KpEnter;
        // An unlisted scancode is not an error; handle drops the event only if the keycode is
        // unknown too.
        default: return Key::None;
    }
}

// Gives the logical key of the current layout: 'w' is 119, and 119 - 97 + 65 is 87, 'W'.
Key key_from_sdl_keycode(SDL_Keycode kc) {
    // Printable keys carry their character; letters come lower-case.
    if (kc >= 'a' && kc <= 'z') return static_cast<Key>(kc - 'a' + 'A');
    if (kc >= ' ' && kc < 127) {
        const auto k = static_cast<Key>(kc);
        // A printable character counts only if the engine has a name for it; otherwise the result
        // is None, without trying the scancode.
        if (!key_name(k).empty()) return k;
        return Key::None;
    }
    // The others are the scancode the keycode stands for.
    const SDL_Scancode sc = SDL_GetScancodeFromKey(kc);
    // Arrows and function keys come this way, and so do Escape, Tab and Enter, which lie below the
    // space, and Delete, which is 127.
    return key_from_sdl_scancode(sc);
}

// Each KMOD mask used here covers the left and the right key, so either one sets the flag.
KeyModifiers modifiers_from_sdl(Uint16 mod) {
    KeyModifiers m;
    m.shift = (mod & KMOD_SHIFT) != 0;
    m.ctrl = (mod & KMOD_CTRL) != 0;
    m.alt = (mod & KMOD_ALT) != 0;
    m.meta = (mod & KMOD_GUI) != 0;
    return m;
}

MouseButton button_from_sdl(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return MouseButton::Left;
        case SDL_BUTTON_RIGHT: return MouseButton::Right;
        case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
        case SDL_BUTTON_X1: return MouseButton::Extra1;
        case SDL_BUTTON_X2: return MouseButton::Extra2;
        default: return MouseButton::None;
    }
}

// SDL numbers the middle button 2 and the right one 3. Going through button_from_sdl puts the bits
// in the engine's numbering, which InputEventMouseMotion's mask is defined by.
int button_mask_from_sdl(Uint32 state) {
    int mask = 0;
    for (Uint8 b = SDL_BUTTON_LEFT; b <= SDL_BUTTON_X2; ++b) {
        // Each button from LEFT to X2 has an engine counterpart, so the shift never meets
        // MouseButton::None.
        if (state & SDL_BUTTON(b)) mask |= 1 << (static_cast<int>(button_from_sdl(b)) - 1);
    }
    return mask;
}

// Connects SDL with the Input service: init sets up replay, recording and the mouse backends,
// poll_events drains the SDL queue into push_platform_event, finish ends a recording and shutdown
// closes the event subsystem. In a headless run sdl_started_ stays false, which turns both
// poll_events and the SDL part of shutdown off.
class InputModule : public AppModule {
public:
    explicit InputModule(const AppOptions& options) : headless_(options.headless) {}

    const char* name() const override { return "input"; }
    int order() const override { return -10; }   // events first, before anything draws

    bool init(SceneTree& tree, const AppOptions& options) override {
        Input& input = tree.service<Input>();
        if (!options.replay.empty()) {
            auto script = InputScript::load(options.replay);
            if (!script) return false;   // the load has said why
            if (!options.fixed_step)
                Log::warning("Input replay " + options.replay + " repeats the recorded run exactly only with --fixed-step");
            input.set_replay(std::move(*script));
        }
        if (!options.record.empty() && !input.start_recording(options.record)) return false;
        // Replay and recording are set up above this return, so they work in a headless run as
        // well.
        if (headless_) return true;

        SdlThread::check("the input module's start");
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
            Log::error(std::string("Input: SDL events cannot start: ") + SDL_GetError());
            return false;
        }
        // Set only after SDL has started, so shutdown never quits a subsystem this module did not
        // open.
        sdl_started_ = true;
        // While the window opens on the start-up thread (the first scene is entering the tree), a
        // change of the mouse is put off to the first frame's events; a later one replaces it.
        auto deferred = deferred_;
        // The backends hold the shared state by value and do not capture the module, so that state
        // lives as long as either of them does.
        input.mouse_mode_backend = [deferred](MouseMode mode) {
            deferred->mouse_mode = mode;
            // The wish is stored first and passed on at once only if this thread may call SDL;
            // otherwise poll_events delivers it.
            if (SdlThread::may_call()) apply_deferred(*deferred);
        };
        input.mouse_touch_backend = [deferred](bool on) {
            deferred->mouse_touch = on;
            if (SdlThread::may_call()) apply_deferred(*deferred);
        };
        // Emulation may have been switched on before the backend existed, so the current setting
        // is sent through once.
        if (input.mouse_emulates_touch()) input.mouse_touch_backend(true);
        // Touch devices the mouse stands in for are not a touch screen. The devices are known once
        // the window is open.
        Platform::set_touch_screen_probe([] {
            SdlThread::wait();
            SdlThread::check("the touch screen probe");
            for (int i = 0; i < SDL_GetNumTouchDevices(); ++i)
                if (SDL_GetTouchDevice(i) != SDL_MOUSE_TOUCHID) return true;
            return false;
        });
        return true;
    }

    void poll_events(SceneTree& tree, bool& quit) override {
        if (!sdl_started_) return;
        SdlThread::check("the input module's events");
        // Put-off mouse settings reach SDL before the queue is read; with nothing pending the call
        // returns at once.
        apply_deferred(*deferred_);
        Input& input = tree.service<Input>();
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e, input, tree, quit);
    }

    bool finish(SceneTree& tree, const AppOptions&) override {
        if (Input* input = tree.find_service<Input>()) input->stop_recording();
        return true;
    }

    void shutdown() override {
        if (sdl_started_) {
            SdlThread::check("the input module's shutdown");
            // The probe calls SDL, so it is taken out before the subsystem closes.
            Platform::set_touch_screen_probe(nullptr);
            SDL_QuitSubSystem(SDL_INIT_EVENTS);
        }
        // Clearing the flag makes a second shutdown do nothing and stops later polling.
        sdl_started_ = false;
    }

private:
    // What the game asked of the mouse and SDL has not been told yet.
    struct Deferred {
        // An empty optional means no change was asked for, which differs from asking for the
        // default mode.
        std::optional<MouseMode> mouse_mode;
        std::optional<bool> mouse_touch;
    };

    static void apply_deferred(Deferred& d) {
        // Returning before the thread check means a call with nothing pending makes no demand on
        // the thread.
        if (!d.mouse_mode && !d.mouse_touch) return;
        SdlThread::check("the mouse settings");
        if (d.mouse_touch) SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, *d.mouse_touch ? "1" : "0");
        if (d.mouse_mode) {
            // The two calls test different modes: Captured turns relative motion on and hides the
            // cursor, Visible does the reverse, and another mode hides the cursor while the
            // pointer stays free.
            SDL_SetRelativeMouseMode(*d.mouse_mode == MouseMode::Captured ? SDL_TRUE : SDL_FALSE);
            SDL_ShowCursor(*d.mouse_mode == MouseMode::Visible ? SDL_ENABLE : SDL_DISABLE);
        }
        // Both wishes are forgotten once delivered, so they are not sent again each frame.
        d = Deferred{};
    }

    void handle(const SDL_Event& e, Input& input, SceneTree& tree, bool& quit) {
        switch (e.type) {
            case SDL_QUIT:
                // The flag is only ever set here, never cleared, so later events in the queue
                // cannot undo a quit.
                quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.notify_focus(false);
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input.notify_focus(true);
                break;
            // The pause begins before the app enters the background and ends after it is in front
            // again, so both transitions count as paused.
            case SDL_APP_WILLENTERBACKGROUND:
                input.notify_app_paused(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                input.notify_app_paused(false);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                InputEventKey k;
                k.pressed = e.type == SDL_KEYDOWN;
                k.echo = e.key.repeat != 0;
                k.physical = key_from_sdl_scancode(e.key.keysym.scancode);
                k.keycode = key_from_sdl_keycode(e.key.keysym.sym);
                k.modifiers = modifiers_from_sdl(e.key.keysym.mod);
                // One known code is enough for a binding to match; with neither, the event says
                // nothing and is dropped.
                if (k.physical == Key::None && k.keycode == Key::None) break;
                input.push_platform_event(k);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                InputEventMouseButton m;
                m.button = button_from_sdl(e.button.button);
                if (m.button == MouseButton::None) break;
                m.pressed = e.type == SDL_MOUSEBUTTONDOWN;
                // SDL counts quick clicks in a row, so the third one is marked as well; a release
                // never is.
                m.double_click = m.pressed && e.button.clicks >= 2;
                m.position = Vec2(float(e.button.x), float(e.button.y));
                m.from_touch = e.button.which == SDL_TOUCH_MOUSEID;
                // SDL's button event carries no modifiers, so the keyboard state at the time of
                // handling is used.
                m.modifiers = modifiers_from_sdl(static_cast<Uint16>(SDL_GetModState()));
                input.push_platform_event(m);
                break;
            }
            case SDL_MOUSEMOTION: {
                InputEventMouseMotion m;
                m.position = Vec2(float(e.motion.x), float(e.motion.y));
                m.relative = Vec2(float(e.motion.xrel), float(e.motion.yrel));
                m.button_mask = button_mask_from_sdl(e.motion.state);
                m.from_touch = e.motion.which == SDL_TOUCH_MOUSEID;
                input.push_platform_event(m);
                break;
            }
            case SDL_MOUSEWHEEL: {
                // A wheel step is a press and a release of a wheel button, as bindings expect.
                const float y = e.wheel.preciseY, x = e.wheel.preciseX;
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                auto send = [&](MouseButton button, float factor) {
                    // The press must come first so that the release ends it. Both carry the same
                    // positive factor: a y of -1.5 sends WheelDown pressed and released with
                    // factor 1.5.
                    for (bool pressed : {true, false}) {
                        InputEventMouseButton m(button, pressed, Vec2(float(mx), float(my)));
                        m.factor = factor;
                        input.push_platform_event(m);
                    }
                };
                // The axes are independent, so a diagonal step sends four events; an axis at 0
                // sends none.
                if (y > 0) send(MouseButton::WheelUp, y);
                if (y < 0) send(MouseButton::WheelDown, -y);
                if (x > 0) send(MouseButton::WheelRight, x);
                if (x < 0) send(MouseButton::WheelLeft, -x);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // Fingers come in shares of the window; the game draws and lays out in the drawing
                // area's pixels.
                const ScreenRect screen = Platform::screen();
                // The lower limit of 1 keeps the scale above zero when the area has no size. On a
                // 1280 by 720 area, a finger at (0.5, 0.25) lands at (640, 180).
                const Vec2 size(float(std::max(screen.width, 1)), float(std::max(screen.height, 1)));
                // Only a finger going down may claim a slot. Motion or a release from an unknown
                // finger gives -1 and is dropped.
                const int index = finger_index(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (index < 0) break;
                const Vec2 at = Vec2(e.tfinger.x, e.tfinger.y) * size;
                if (e.type == SDL_FINGERMOTION) {
                    InputEventScreenDrag d(index, at, Vec2(e.tfinger.dx, e.tfinger.dy) * size);
                    input.push_platform_event(d);
                } else {
                    InputEventScreenTouch t(index, e.type == SDL_FINGERDOWN, at);
                    // The event already holds its index, so the slot can be freed before it is
                    // pushed.
                    if (!t.pressed) release_finger(e.tfinger.fingerId);
                    input.push_platform_event(t);
                }
                break;
            }
            default:
                break;
        }
        (void)tree;
    }

    // Touch indices are small and reused: the lowest free slot for a new finger.
    int finger_index(SDL_FingerID id, bool down) {
        // Known fingers are looked up first, so a repeated down for a held finger returns its slot
        // and does not take a second one.
        for (size_t i = 0; i < fingers_.size(); ++i) {
            if (fingers_[i].used && fingers_[i].id == id) return int(i);
        }
        if (!down) return -1;
        // With fingers 0 and 1 down, lifting 0 and touching again gives the new finger 0, while
        // the other stays 1.
        for (size_t i = 0; i < fingers_.size(); ++i) {
            if (!fingers_[i].used) {
                fingers_[i] = {id, true};
                return int(i);
            }
        }
        fingers_.push_back({id, true});
        return int(fingers_.size() - 1);
    }
    // The slot is marked free and not erased, because an index is a position in fingers_ and
    // erasing would renumber the fingers still down.
    void release_finger(SDL_FingerID id) {
        for (auto& f : fingers_) {
            if (f.used && f.id == id) f.used = false;
        }
    }

    // The id means something only while used is true; a freed slot keeps its old id, so each
    // search tests both.
    struct Finger {
        SDL_FingerID id = 0;
        bool used = false;
    };
    std::vector<Finger> fingers_;
    std::shared_ptr<Deferred> deferred_ = std::make_shared<Deferred>();   // shared with the backends
    bool headless_ = false;
    bool sdl_started_ = false;
};

}  // namespace

// Only the headless flag is kept from these options; the replay and record paths are read later,
// from the options given to init.
std::unique_ptr<AppModule> make_input_module(const AppOptions& options) {
    return std::make_unique<InputModule>(options);
}

}  // namespace engine
