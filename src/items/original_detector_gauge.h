#pragma once
// OriginalDetectorGauge: the mine detector's gauge on screen layer 30, shown while the detector sweeps
// in the wolf's hand. On a virtual 320 x 240 screen, scaled to fit and centred: the gauge picture 140
// high at x 39 - its width / 2, y 49; a bar 8 wide at x 36 that grows up from y 184 as a hazard comes
// within 2 m, going from green to red; the icon centred at (40, 210). Its pictures are the "sprites"
// "gauge" and "icon" of the detector's rules; without them it draws the bar alone.
#include <memory>
#include <optional>

#include "engine/canvas/canvas_layer.h"
#include "engine/canvas/rect2.h"
#include "engine/core/math.h"

namespace engine {
class Canvas;
class Texture;
}

namespace woolbane {

class MineDetectorItem;

class OriginalDetectorGauge : public engine::CanvasLayer {
public:
    static constexpr const char* TYPE_NAME = "OriginalDetectorGauge";
    static constexpr int LAYER = 30;
    static constexpr float SCREEN_W = 320.0f, SCREEN_H = 240.0f;
    static constexpr float GAUGE_X = 39.0f, GAUGE_Y = 49.0f, GAUGE_H = 140.0f;
    static constexpr float BAR_X = 36.0f, BAR_W = 8.0f, BAR_BOTTOM = 184.0f, BAR_H = 129.0f;
    static constexpr float ICON_X = 40.0f, ICON_Y = 210.0f;
    static constexpr float FULL_RANGE = 2.0f;

    struct Bar {
        engine::Rect2 rect;     // virtual screen
        engine::Color color{1.0f};
    };

    explicit OriginalDetectorGauge(std::string name = "Gauge");
    const char* type_name() const override { return TYPE_NAME; }

    // Set before attachment.
    MineDetectorItem* detector = nullptr;

    // The bar for a reading; none beyond 2 m.
    static std::optional<Bar> bar_for(float reading);
    bool showing() const;
    bool has_pictures() const { return gauge_picture_ || icon_; }
    void draw_gauge(engine::Canvas& canvas) const;

protected:
    void on_ready() override;
    void process(double delta) override;

private:
    std::shared_ptr<engine::Texture> gauge_picture_;
    std::shared_ptr<engine::Texture> icon_;
    engine::WeakRef<engine::Node> surface_;
};

}  // namespace woolbane
