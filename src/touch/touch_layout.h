#pragma once
// TouchLayout: where the touch controls sit. The layout is drawn for 1280 x 720 and scaled by one
// unit u, the smaller of the safe rectangle's width / 1280 and height / 720; every position is a
// distance in u from an edge of the safe rectangle (the whole drawing area, or on a phone the part of
// it clear of notches and rounded corners). Buttons are rebuilt before every use from what is present
// now, and hit in table order.
#include <string>
#include <vector>

#include "engine/canvas/rect2.h"
#include "engine/input/key.h"

namespace woolbane {

struct TouchButton {
    std::string name;
    engine::Vec2 at{0.0f};              // centre, drawing-area pixels
    engine::Key key = engine::Key::None; // the key it sends; None for the inventory toggle
};

class TouchLayout {
public:
    static constexpr float DESIGN_WIDTH = 1280.0f;
    static constexpr float DESIGN_HEIGHT = 720.0f;
    static constexpr float BUTTON_HIT_RADIUS = 47.0f;   // in u
    static constexpr float STICK_GRAB_RADIUS = 130.0f;  // in u
    static constexpr float STICK_TRAVEL = 90.0f;        // the knob's longest reach, in u
    static constexpr float STICK_FROM_LEFT = 145.0f;
    static constexpr float STICK_FROM_BOTTOM = 145.0f;

    static constexpr const char* PAUSE = "pause";
    static constexpr const char* LANGUAGE = "language";
    static constexpr const char* INVENTORY = "inventory";
    static constexpr const char* HELP = "help";
    static constexpr const char* ACTION = "action";
    static constexpr const char* JUMP = "jump";
    static constexpr const char* RUN = "run";
    static constexpr const char* SNEAK = "sneak";
    static constexpr const char* USE = "use";
    static constexpr const char* INVENTORY_PREV = "inventory_prev";
    static constexpr const char* INVENTORY_NEXT = "inventory_next";

    // What decides which buttons are present.
    struct Presence {
        bool game = false;          // the "game" context: the play buttons
        bool holds_item = false;    // the wolf holds an item: the use button
        bool wheel_arrows = false;  // the item wheel is open and the game is not paused
        engine::Key sneak_key = engine::Key::Ctrl;
    };

    // The safe rectangle for a drawing area of this size, from the platform's queries.
    static engine::Rect2 safe_rect(engine::Vec2 drawing_size);
    static float unit_for(const engine::Rect2& safe);

    void rebuild(engine::Vec2 drawing_size, const Presence& presence);

    const engine::Rect2& safe() const { return safe_; }
    float unit() const { return unit_; }
    const std::vector<TouchButton>& buttons() const { return buttons_; }
    // The first button within reach of p, in table order; nullptr when none.
    const TouchButton* hit(engine::Vec2 p) const;
    const TouchButton* button(const std::string& name) const;
    engine::Vec2 stick_centre() const;
    bool in_stick_reach(engine::Vec2 p) const;
    bool on_right_half(engine::Vec2 p) const;

private:
    engine::Rect2 safe_{0.0f, 0.0f, DESIGN_WIDTH, DESIGN_HEIGHT};
    float unit_ = 1.0f;
    std::vector<TouchButton> buttons_;
};

}  // namespace woolbane
