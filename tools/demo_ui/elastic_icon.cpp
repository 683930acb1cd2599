// The elastic band's wheel icon.
#include "tools/demo_ui/elastic_icon.h"

#include <cmath>

#include "engine/core/math.h"
#include "tools/demo_ui/icon_size.h"

namespace demo_ui {

namespace {

constexpr float RING = 6.0f;   // each loop's radius
constexpr float BAND_HALF = 1.6f;   // half the band's width

}  // namespace

engine::Image elastic_band_icon() {
    engine::Image image(ICON + CROPPED, ICON + CROPPED, 0x00000000u);
    const engine::Color outline(0.16f, 0.18f, 0.34f, 1.0f), red(0.88f, 0.22f, 0.1f, 1.0f), shine(1.0f, 0.55f, 0.4f, 1.0f);
    const engine::Vec2 centres[] = {{8.0f, 13.5f}, {16.0f, 10.5f}};
    // Stops at ICON, so the extra row and column stay clear.
    for (int y = 0; y < ICON; ++y) {
        for (int x = 0; x < ICON; ++x) {
            const engine::Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            float nearest = 1e9f;
            bool upper = false;
            for (const engine::Vec2& c : centres) {
                // How far the pixel lies from the loop's centre line, inward or outward alike.
                // Keeping the smaller of the two lets the loops merge where they cross, with no
                // outline cutting through.
                const float off = std::fabs(glm::length(p - c) - RING);
                if (off < nearest) {
                    nearest = off;
                    upper = p.y < c.y;
                }
            }
            if (nearest > BAND_HALF + 1.0f) continue;
            // Pixel (8, 7) is 0.02 from the first loop's line and above its centre, so it shines;
            // from 1.6 to 2.6 is outline.
            image.set_color(x, y, nearest > BAND_HALF ? outline : (upper && nearest < BAND_HALF * 0.4f ? shine : red));
        }
    }
    return image;
}

}  // namespace demo_ui
