#pragma once
// OriginalCatapultGauge: the catapult's power gauge on screen layer 30, shown while the wolf holds the
// catapult's controls. On a virtual 512 x 240 screen, scaled to fit from the top-left corner (48
// virtual pixels lower while the touch controls are on): the frame picture tinted (0.5, 0.5, 1) over
// (0, 8) with the gauge picture's size + 16, the gauge picture at (8, 16), and a black triangle under
// the power, its tip at x 24 for none and 108 for full power.
#include <array>
#include <memory>

#include "engine/canvas/canvas_layer.h"
#include "engine/core/math.h"

namespace engine {
class Canvas;
class Texture;
}

namespace woolbane {

class OriginalCatapultGauge : public engine::CanvasLayer {
public:
    static constexpr const char* TYPE_NAME = "OriginalCatapultGauge";
    static constexpr const char* FRAME_PICTURE = "assets/ui/catapult/frame.png";
    static constexpr const char* GAUGE_PICTURE = "assets/ui/catapult/gauge.png";
    static constexpr int LAYER = 30;
    static constexpr float SCREEN_W = 512.0f, SCREEN_H = 240.0f;
    static constexpr float FRAME_Y = 8.0f, FRAME_BORDER = 16.0f;
    static constexpr float GAUGE_X = 8.0f, GAUGE_Y = 16.0f;
    static constexpr float MARKER_LEFT = 24.0f, MARKER_SPAN = 84.0f;
    static constexpr float MARKER_TIP = 39.0f, MARKER_BASE = 49.0f, MARKER_HALF = 4.0f;
    static constexpr float TOUCH_DROP = 48.0f;

    explicit OriginalCatapultGauge(std::string name = "Gauge");
    const char* type_name() const override { return TYPE_NAME; }

    engine::WeakRef<engine::Node> catapult;

    // The marker's corners on the virtual screen for a power (tip first).
    static std::array<engine::Vec2, 3> marker(float power, bool touch);
    bool showing() const;
    void draw_gauge(engine::Canvas& canvas) const;

protected:
    void on_ready() override;
    void process(double delta) override;

private:
    bool touch() const;

    std::shared_ptr<engine::Texture> frame_;
    std::shared_ptr<engine::Texture> gauge_;
    engine::WeakRef<engine::Node> surface_;
};

}  // namespace woolbane
