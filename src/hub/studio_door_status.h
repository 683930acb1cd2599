#pragma once
// StudioDoorStatus: the studio's status line, the node "DoorStatus": one line of text at the bottom of
// the screen naming the level door in front of the wolf and whether its level was won (the door's
// status text). Among the studio's level doors whose status may show, the nearest one to the wolf
// wins; without one the line is empty. Drawn on the retro screen in the game's bitmap font, each
// glyph flickering with the line's own clock, over a dark shadow.
#include <string>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_layer.h"
#include "engine/core/math.h"
#include "contracts/localization_contract.h"

namespace woolbane {

class LabLevelDoor;
class WolfBody;

class StudioDoorStatus : public engine::CanvasLayer, public LocalizationContract {
public:
    static constexpr const char* NODE_NAME = "DoorStatus";
    static constexpr int LAYER = 25;
    static constexpr const char* PLAYER_GROUP = "player";
    static constexpr float BOTTOM_OFFSET = 48.0f;     // top of the line above the window's bottom, in retro units
    static constexpr engine::Vec2 CELL{9.0f, 13.0f};
    static constexpr float ADVANCE = 9.0f;

    StudioDoorStatus();
    const char* type_name() const override { return "StudioDoorStatus"; }

    const std::string& text() const { return text_; }
    double clock() const { return clock_; }
    // The door whose status shows now: the nearest of the studio's level doors that may show it.
    LabLevelDoor* chosen_door() const;

    // --- LocalizationContract ---
    void reload_localization() override { refresh(); }

protected:
    void process(double delta) override;

private:
    WolfBody* wolf() const;
    void refresh();
    void draw(engine::Canvas& canvas) const;

    std::string text_;
    double clock_ = 0.0;
};

}  // namespace woolbane
