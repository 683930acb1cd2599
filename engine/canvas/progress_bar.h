/*
 * Keeps a fraction and paints it as two rectangles, the fill over the full-size track.
 */
#pragma once
// ProgressBar: a track filled from the left by its value, 0 to 1.
#include <algorithm>

#include "engine/canvas/widget.h"

namespace engine {

class ProgressBar : public Widget {
public:
    static constexpr Color TRACK{0.10f, 0.13f, 0.20f, 1.0f};
    static constexpr Color FILL{0.35f, 0.62f, 0.95f, 1.0f};

    using Widget::Widget;
    const char* type_name() const override { return "ProgressBar"; }

    double value() const { return value_; }
    // Clamping keeps the fill inside the track: 1.5 is stored as 1.
    void set_value(double value) { value_ = std::clamp(value, 0.0, 1.0); }

    void draw(Canvas& canvas) override {
        canvas.draw_rect(rect(), TRACK);
        // Drawn second, or the track would hide it; 0.25 of a 200-wide track fills 50.
        canvas.draw_rect(Rect2(rect().position, Vec2(rect().size.x * float(value_), rect().size.y)), FILL);
    }

private:
    double value_ = 0.0;
};

}  // namespace engine
