#pragma once
// OriginalLetterbox: the black cinematic bars. They slide in from the top and bottom edges over 1.5 s
// while a text card is set and shown, and out again when it is hidden; the card is laid inside the
// bottom bar. A full-screen overlay that takes no pointer input.
#include <string>

#include "engine/canvas/control.h"

namespace woolbane {

class OriginalLetterbox : public engine::Control {
public:
    static constexpr const char* TYPE_NAME = "OriginalLetterbox";
    static constexpr double OPEN_MS = 1500.0;
    static constexpr double MS_PER_SECOND = 1000.0;
    static constexpr int FULL_LINES = 48;            // virtual lines of a bar once fully open
    static constexpr int OPENING_NUMERATOR = 131;    // lines = floor(timer_ms * 131 / 4096) while opening
    static constexpr int OPENING_DENOMINATOR = 4096;
    static constexpr float SCREEN_LINES = 240.0f;
    static constexpr float CARD_INSET = 10.0f;       // pixels kept free above and below the card

    explicit OriginalLetterbox(std::string name = "Letterbox");
    const char* type_name() const override { return TYPE_NAME; }

    // The bar height in virtual lines for a timer: 48 once at 1500 ms, else floor(timer * 131 / 4096).
    static int bar_lines(double timer_ms);
    // The bars' opacity for a timer: timer / 1500.
    static float bar_alpha(double timer_ms);
    // Where the card lies in a window of this size: across the bottom bar, 10 pixels in from its top
    // and bottom.
    static engine::Rect2 card_area(engine::Vec2 window);

    // The widget shown in the bottom bar, or none.
    engine::WeakRef<engine::Control> text_card;
    double timer_ms = 0.0;

    void draw(engine::Canvas& canvas) override;

protected:
    void process(double delta) override;

private:
    void place_card(engine::Control& card) const;
};

}  // namespace woolbane
