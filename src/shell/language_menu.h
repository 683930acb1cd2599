#pragma once
// LanguageMenu: the process-wide singleton "LanguageMenu" (made through the singleton bridge). It
// runs in every frame, also while the game is paused, and does four things:
//   - faded scene changes for whoever asks (the language wheel, the start hand-over, the level
//     completion): 1 s to black, the change, two frames, 1 s to clear;
//   - the in-game language overlay, opened with F5 while a wolf exists: the scene's input is held,
//     the game paused, and the language wheel shown in a view of its own over the whole window;
//   - the help key H;
//   - it owns the two overlays of a first start, which it creates as its children when it starts:
//     the statistics consent first, then the controls help.
//
// Events reach it after the objects of the current scene; it tests them in this order:
//   1. while the consent's dialog is open, every event is left to the dialog;
//   2. H opens or closes the controls help, and is consumed, whatever else is going on;
//   3. while the loading screen holds a target, everything else is left alone;
//   4. anything but a key press (not a repeat) is left alone;
//   5. during a transition every key press is consumed and does nothing;
//   6. while the overlay is open every key press is consumed: Escape or F5 closes it (at the end of
//      the frame), Left/A and Right/D turn the wheel, Enter, E or Space confirm;
//   7. otherwise F5 opens the overlay for the wolf and is consumed; without a wolf nothing happens.
// Keys are matched by where they sit on the keyboard. The modal wheel reads no keys itself: the
// overlay hands each press to it, so every press acts exactly once.
#include <functional>
#include <memory>
#include <string>

#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "contracts/faded_scene_change.h"
#include "shell/scene_input_freeze.h"

namespace engine {
class ScreenView;
}

namespace woolbane {

class FirstRunHelp;
class OptionalStatistics;
class OriginalLanguageWheel;
class OriginalRestartFade;

class LanguageMenu : public engine::Node, public FadedSceneChange {
public:
    static constexpr const char* NODE_NAME = "LanguageMenu";
    static constexpr const char* FADE_NAME = "Transition";
    static constexpr const char* OVERLAY_NAME = "LanguageOverlay";
    static constexpr const char* PLAYER_GROUP = "player";
    static constexpr int OVERLAY_LAYER = 250;
    static constexpr int FADE_LAYER = 300;
    static constexpr int SETTLE_FRAMES = 2;   // frames between a scene change and its fade to clear

    LanguageMenu();
    const char* type_name() const override { return NODE_NAME; }

    OptionalStatistics* statistics() const;
    FirstRunHelp* help() const;
    // A faded change, the start reveal or the overlay's opening or closing is running.
    bool transitioning() const override { return phase_ != Phase::Idle && phase_ != Phase::Open; }
    // The language overlay, or nullptr while it is closed.
    engine::Node* overlay() const;
    // The wheel inside the open overlay, or nullptr.
    OriginalLanguageWheel* wheel() const;
    // The menu's own black fade (made on first use), or nullptr before that.
    OriginalRestartFade* transition_fade() const;

    // A faded change to the scene at `path`. A request while another transition runs is refused:
    // the answer is false and the drop is logged, so a caller that must leave (the level completion)
    // asks again. A scene that cannot be loaded is logged; the old scene stays and the fade clears.
    // `finished` (optional) is told at the end whether the scene at `path` became current.
    bool change_scene(const std::string& path, std::function<void(bool entered)> finished);
    bool change_scene(const std::string& path) override { return change_scene(path, {}); }
    // The start with a language already saved: a faded change to `path`; once it has finished with
    // that scene current, the start of a mounted content pack is confirmed and the statistics consent
    // opens when no choice is stored.
    bool enter_saved_startup(const std::string& path);
    // Black at once, then 1 s to clear; `cleared` (optional) is told once clear.
    void reveal_startup(std::function<void()> cleared = {});

    // Opens the language overlay for the wolf; false while it is open or a transition runs.
    bool open_for(engine::Node& player);
    // Closes the overlay (nothing while it is closed or a transition runs).
    void close();

    // The start gate has entered a game scene that is not the language wheel: the start of a mounted
    // content pack is confirmed and the statistics consent opens when no choice is stored.
    void startup_entered();

protected:
    void on_ready() override;
    void process(double delta) override;
    void on_input(engine::InputEvent& event) override;

private:
    enum class Phase {
        Idle,
        ChangeToBlack,      // a faded change darkens
        ChangeSettling,     // the new scene is current; SETTLE_FRAMES frames pass
        ChangeToClear,
        Revealing,
        OpeningToBlack,     // the overlay opens: black, then the wheel is made
        OpeningToClear,
        Open,
        ClosingToBlack,
        ClosingToClear,
    };

    // --- the fade: from its present amount to a target, linearly over the fade's duration ---
    OriginalRestartFade& fade();
    void fade_to(float target);
    bool step_fade(double delta);   // true once the target is reached

    // --- phases: each one's entry and its step ---
    void enter_phase(Phase phase);
    void step_phase(double delta);
    void switch_scene();
    void finish_change();
    void make_wheel();
    void finish_opening();
    void take_down_overlay();
    void finish_closing();
    void confirm_startup(bool entered);

    // --- events ---
    bool handle_overlay_key(engine::Key key);
    engine::Node* wolf() const;

    engine::WeakRef<OptionalStatistics> statistics_;
    engine::WeakRef<FirstRunHelp> help_;
    engine::WeakRef<OriginalRestartFade> fade_;
    Phase phase_ = Phase::Idle;
    float fade_from_ = 0.0f;
    float fade_target_ = 0.0f;
    double fade_elapsed_ = 0.0;

    // The faded change.
    std::string change_path_;
    engine::WeakRef<engine::Node> changed_scene_;
    std::function<void(bool)> change_finished_;
    bool change_entered_ = false;
    int settle_frames_ = 0;
    std::function<void()> reveal_cleared_;

    // The overlay.
    engine::WeakRef<engine::ScreenView> overlay_;
    engine::WeakRef<OriginalLanguageWheel> wheel_;
    engine::WeakRef<engine::Node> actor_;
    std::string opened_locale_;
    bool was_paused_ = false;
    engine::MouseMode mouse_mode_ = engine::MouseMode::Visible;
    bool mouse_was_captured_ = false;
    SceneInputFreeze input_states_;
};

}  // namespace woolbane
