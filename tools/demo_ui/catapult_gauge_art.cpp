// The catapult's power gauge pictures, drawn from fixed numbers.
#include "catapult_gauge_art.h"

#include <algorithm>

#include "engine/render/image.h"

namespace demo_ui {

namespace {

// The strip: 100 x 20, its power scale from x 16 to 100 (the marker's span); the frame is stretched
// round it, 16 pixels larger.
constexpr int GAUGE_W = 100, GAUGE_H = 20, FRAME_W = 32, FRAME_H = 32, BORDER = 4;

engine::Image gauge() {
    engine::Image image(GAUGE_W, GAUGE_H, 0x00000000u);
    for (int y = 0; y < GAUGE_H; ++y)
        for (int x = 0; x < GAUGE_W; ++x) {
            // Pixels left of x 16 clamp to no power and stay green; x 58 gives 42 / 84 = 0.5,
            // halfway between the two end colours.
            const float share = std::clamp(float(x - 16) / 84.0f, 0.0f, 1.0f);
            const bool edge = y < 2 || y >= GAUGE_H - 2 || x < 2 || x >= GAUGE_W - 2;
            // The marks fall at x 16, 37, 58 and 79, the quarters of the 84-pixel scale; its end,
            // x 100, lies just past the last column.
            const bool tick = (x - 16) % 21 == 0 && x >= 16 && y >= 12;
            engine::Color c(0.2f + 0.75f * share, 0.8f - 0.6f * share, 0.15f, 1.0f);
            if (y >= 12) c = engine::Color(0.95f, 0.9f, 0.75f, 1.0f);   // the marker's lane
            // Chosen last, so the border and the marks cover both the gradient and the lane.
            if (edge || tick) c = engine::Color(0.2f, 0.14f, 0.08f, 1.0f);
            image.set_color(x, y, c);
        }
    return image;
}

engine::Image frame() {
    engine::Image image(FRAME_W, FRAME_H, 0x00000000u);
    for (int y = 0; y < FRAME_H; ++y)
        for (int x = 0; x < FRAME_W; ++x) {
            const bool rim = x < BORDER || y < BORDER || x >= FRAME_W - BORDER || y >= FRAME_H - BORDER;
            // The remainder runs from 0 to 4, which keeps the rim's brightness between 0.9 and
            // 1.0; x 1, y 0 gives 2, so 0.95.
            const float grain = 0.9f + 0.1f * float((x * 7 + y * 3) % 5) / 4.0f;
            image.set_color(x, y, rim ? engine::Color(0.55f * grain, 0.4f * grain, 0.25f * grain, 1.0f)
                                      : engine::Color(0.85f, 0.8f, 0.7f, 0.85f));
        }
    return image;
}

}  // namespace

bool write_catapult_gauge_art(const std::filesystem::path& root) {
    const std::filesystem::path dir = root / "assets/ui/catapult";
    std::filesystem::create_directories(dir);
    bool ok = gauge().save_png((dir / "gauge.png").string());
    // The save stands before ok, so the frame is still tried when the gauge failed.
    ok = frame().save_png((dir / "frame.png").string()) && ok;
    return ok;
}

}  // namespace demo_ui
