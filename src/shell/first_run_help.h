#pragma once
// FirstRunHelp: the controls help, a child of LanguageMenu, member of "first_run_help", drawn on
// layer 390. It opens by itself the first time the player has control of the wolf, and at every
// launch until the player has closed it once, which is remembered as `controls_seen` of section
// "onboarding" in language.cfg; afterwards H opens and closes it. It shows the keyboard controls, or
// the touch controls while those are on. While open it holds the game (PausingDialog).
//
// It opens by itself only when all of these hold: it is automatic (not on a headless display), the
// controls have not been seen, no help is open, the game is not paused, LanguageMenu is neither in a
// transition nor showing its language overlay, a wolf exists with neither its cinematic nor its
// tutorial lock set, and "update_launcher" is empty (no start gate, no consent dialog). So it waits
// for the language wheel, the consent, scene changes, intro sequences and lessons.
#include <string>
#include <string_view>

#include "engine/canvas/button.h"
#include "engine/canvas/column_box.h"
#include "engine/canvas/wrapped_label.h"
#include "engine/scene/node.h"
#include "shell/pausing_dialog.h"

namespace woolbane {

class FirstRunHelp : public engine::Node {
public:
    static constexpr const char* NODE_NAME = "FirstRunHelp";
    static constexpr const char* GROUP = "first_run_help";
    static constexpr const char* PLAYER_GROUP = "player";
    static constexpr int LAYER = 390;
    static constexpr float SPACING = 16.0f;
    static constexpr float MARGIN = 36.0f;
    static constexpr float TITLE_SIZE = 30.0f;
    static constexpr float BODY_SIZE = 23.0f;
    static constexpr float CLOSE_TEXT_SIZE = 23.0f;
    static constexpr float CLOSE_MIN_HEIGHT = 58.0f;
    // In a window too short for the whole column, the margin and the title and body texts shrink
    // together, in these steps and no further, until it fits; the close button keeps its size.
    static constexpr float FIT_SCALE_STEP = 0.05f;
    static constexpr float MIN_FIT_SCALE = 0.4f;

    // The help in one language: the keyboard and touch bodies are their lines joined by line breaks.
    struct Texts {
        std::string title;
        std::string keyboard;
        std::string touch;
        std::string close;
    };
    // "es", "en", "it" and "pt_BR" have their own; any other language gets English.
    static Texts texts_for(std::string_view language);

    FirstRunHelp();
    const char* type_name() const override { return NODE_NAME; }

    // Closes the open help; otherwise opens it when a wolf exists (the H key).
    void toggle();
    // Opens the help (nothing when it is open).
    void open_help();
    // Closes it and remembers that the controls have been seen (nothing when it is not open).
    void close_help();

    bool is_open() const { return dialog_.is_open(); }
    engine::Node* dialog() const { return dialog_.dialog(); }
    // The shown body (keyboard or touch text) and the close button, while open.
    std::string shown_body() const;
    engine::Button* close_button() const { return close_.get(); }

    bool automatic() const { return automatic_; }
    bool acknowledged() const { return acknowledged_; }
    const std::string& config_path() const { return config_path_; }
    // Set before it enters the tree (tests; GameLocalization's path otherwise).
    void set_config_path(std::string path) { config_path_ = std::move(path); }

    // Whether it would open by itself now.
    bool may_open_by_itself() const;

protected:
    void on_enter_tree() override;
    void process(double delta) override;

private:
    engine::Node* wolf_node() const;
    void remember_seen();
    // Sizes the open column for the window (again only when the window's size has changed).
    void fit_to_window();

    PausingDialog dialog_;
    engine::WeakRef<engine::ColumnBox> column_;
    engine::WeakRef<engine::WrappedLabel> title_;
    engine::WeakRef<engine::WrappedLabel> body_;
    engine::WeakRef<engine::Button> close_;
    engine::Vec2 fitted_for_{-1.0f};
    std::string config_path_;
    bool automatic_ = true;
    bool acknowledged_ = false;
};

}  // namespace woolbane
