#pragma once
// PausingDialog: the open and close of a dialog that holds the game while it is up (the controls
// help, the statistics consent). Opening remembers the pause state and the mouse mode, pauses the
// game, shows the pointer and makes the owner a member of "update_launcher" (so the touch controls
// neither draw nor take touches); closing removes the dialog and gives all of that back.
#include <string>

#include "engine/input/input.h"
#include "shell/plain_screen.h"

namespace woolbane {

class PausingDialog {
public:
    static constexpr engine::Color PANEL_COLOR{0.015f, 0.025f, 0.05f, 0.94f};

    bool is_open() const { return layer_.get() != nullptr; }
    // The open dialog's layer, or nullptr.
    engine::Node* dialog() const { return layer_.get(); }
    engine::WidgetScreen* screen() const { return screen_.get(); }
    bool prior_pause() const { return prior_pause_; }
    engine::MouseMode prior_mouse() const { return prior_mouse_; }

    // Opens the dialog under `owner` (which must be in a tree) and answers its parts to fill.
    PlainScreen::Parts open(engine::Node& owner, const std::string& name, int layer, float spacing, bool modal);
    void close(engine::Node& owner);

private:
    engine::WeakRef<engine::Node> layer_;
    engine::WeakRef<engine::WidgetScreen> screen_;
    bool prior_pause_ = false;
    engine::MouseMode prior_mouse_ = engine::MouseMode::Visible;
};

}  // namespace woolbane
