#pragma once
// ColorRect: a plain colour over its rectangle, under whatever it holds.
#include "engine/canvas/widget.h"

namespace engine {

class ColorRect : public Widget {
public:
    explicit ColorRect(std::string name = "ColorRect", Color color = Color(0.0f, 0.0f, 0.0f, 1.0f))
        : Widget(std::move(name)), color_(color) {}
    const char* type_name() const override { return "ColorRect"; }

    const Color& color() const { return color_; }
    void set_color(const Color& color) { color_ = color; }

    void draw(Canvas& canvas) override { canvas.draw_rect(rect(), color_); }

private:
    Color color_;
};

}  // namespace engine
