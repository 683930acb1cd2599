#pragma once
// LanguageMenu: the process-wide singleton "LanguageMenu" (made through the singleton bridge). It
// runs in every frame, also while the game is paused, and owns the two overlays of a first start,
// which it creates as its children when it starts: the statistics consent first, then the controls
// help. Events reach it after the objects of the current scene, and it tests them in this order:
//   1. while the consent's dialog is open, every event is left to the dialog;
//   2. H opens or closes the controls help, and is consumed, whatever else is going on.
// The faded scene changes and the in-game language overlay come with the language wheel; until then
// `transitioning` stays false, no overlay opens, and the start gate's entry into a scene that is not
// the wheel stands for the wheel's hand-over (startup_entered).
#include "engine/scene/node.h"

namespace woolbane {

class FirstRunHelp;
class OptionalStatistics;

class LanguageMenu : public engine::Node {
public:
    static constexpr const char* NODE_NAME = "LanguageMenu";

    LanguageMenu();
    const char* type_name() const override { return NODE_NAME; }

    OptionalStatistics* statistics() const;
    FirstRunHelp* help() const;
    // A faded change, the start reveal or the overlay's opening or closing is running.
    bool transitioning() const { return transitioning_; }
    // The language overlay, or nullptr while it is closed.
    engine::Node* overlay() const { return nullptr; }

    // The start gate has entered a game scene that is not the language wheel: the start of a mounted
    // content pack is confirmed and the statistics consent opens when no choice is stored.
    void startup_entered();

protected:
    void on_ready() override;
    void on_input(engine::InputEvent& event) override;

private:
    engine::WeakRef<OptionalStatistics> statistics_;
    engine::WeakRef<FirstRunHelp> help_;
    bool transitioning_ = false;
};

}  // namespace woolbane
