// The defusable mine's icon and panel pictures, drawn from fixed numbers.
#include "tools/demo_ui/mine_art.h"

#include <cmath>
#include <string>

#include "engine/core/math.h"
#include "engine/render/image.h"
#include "tools/demo_ui/icon_size.h"

namespace demo_ui {

namespace {

// The panel's quarter: 170 x 100 units of the panel's frame at 1 pixel per unit; the beat light 20 x 9.
constexpr int QUARTER_W = 170, QUARTER_H = 100;
constexpr int BEAT_W = 20, BEAT_H = 9;

// A dark round mine with a red lamp on top and three studs, in the wheel's outline colour.
engine::Image mine_icon() {
    engine::Image image(ICON + CROPPED, ICON + CROPPED, 0x00000000u);
    const engine::Color outline(0.16f, 0.18f, 0.34f, 1.0f), body(0.3f, 0.32f, 0.3f, 1.0f), shine(0.5f, 0.54f, 0.5f, 1.0f),
        lamp(0.95f, 0.15f, 0.1f, 1.0f), stud(0.75f, 0.7f, 0.3f, 1.0f);
    const engine::Vec2 centre(12.0f, 14.0f);
    for (int y = 0; y < ICON; ++y)
        for (int x = 0; x < ICON; ++x) {
            const engine::Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            const engine::Vec2 d = p - centre;
            // The body: a flattened disc.
            const float r = std::sqrt(d.x * d.x + (d.y * 1.5f) * (d.y * 1.5f));
            const float lamp_r = glm::length(p - engine::Vec2(12.0f, 7.5f));
            if (lamp_r <= 2.6f) image.set_color(x, y, lamp);
            else if (lamp_r <= 3.6f) image.set_color(x, y, outline);
            else if (r <= 9.0f) {
                const bool studded = std::fabs(d.y) < 1.0f && (std::fabs(d.x) < 1.0f || std::fabs(std::fabs(d.x) - 5.0f) < 1.0f);
                image.set_color(x, y, studded ? stud : (d.y < -2.0f && d.x < 0.0f ? shine : body));
            } else if (r <= 10.2f) {
                image.set_color(x, y, outline);
            }
        }
    return image;
}

// The top-left quarter of the frame: a deep blue glass with a bright rounded border along the outer
// edges (top and left) and a soft glow fading towards the middle.
engine::Image panel_quarter() {
    engine::Image image(QUARTER_W, QUARTER_H, 0x00000000u);
    constexpr float RADIUS = 18.0f, BORDER = 4.0f;
    for (int y = 0; y < QUARTER_H; ++y)
        for (int x = 0; x < QUARTER_W; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            // Distance inside the rounded corner (top-left) or the straight edges.
            float edge;
            if (px < RADIUS && py < RADIUS) edge = RADIUS - glm::length(engine::Vec2(RADIUS - px, RADIUS - py));
            else edge = std::min(px, py);
            if (edge < 0.0f) continue;
            if (edge < BORDER) {
                image.set_color(x, y, engine::Color(0.55f, 0.85f, 1.0f, 1.0f));
            } else {
                const float glow = std::exp(-(edge - BORDER) / 14.0f);
                image.set_color(x, y, engine::Color(0.04f + 0.1f * glow, 0.08f + 0.2f * glow, 0.18f + 0.3f * glow, 0.82f));
            }
        }
    return image;
}

// A beat light: a white pill that the panel tints.
engine::Image beat_light() {
    engine::Image image(BEAT_W, BEAT_H, 0x00000000u);
    for (int y = 0; y < BEAT_H; ++y)
        for (int x = 0; x < BEAT_W; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            const float cx = std::clamp(px, 4.5f, float(BEAT_W) - 4.5f);
            const float d = glm::length(engine::Vec2(px - cx, py - 4.5f));
            if (d <= 4.5f) image.set_color(x, y, engine::Color(1.0f, 1.0f, 1.0f, d > 3.5f ? 0.6f : 1.0f));
        }
    return image;
}

}  // namespace

bool write_mine_art(const std::filesystem::path& root, nlohmann::json& icons) {
    bool ok = true;
    const std::string icon = "assets/ui/inventory/icon_64.png";
    std::filesystem::create_directories((root / icon).parent_path());
    ok = mine_icon().save_png((root / icon).string()) && ok;
    icons["64"] = {{"path", icon}};
    std::filesystem::create_directories((root / MINE_PANEL_PICTURE).parent_path());
    ok = panel_quarter().save_png((root / (std::string(MINE_PANEL_PICTURE) + ".png")).string()) && ok;
    ok = beat_light().save_png((root / (std::string(MINE_BEAT_PICTURE) + ".png")).string()) && ok;
    return ok;
}

}  // namespace demo_ui
