// The guard's portrait frame: the game tints it green, orange or red by the guard's alert and draws
// the head over it, so it is drawn in white and greys: a rounded band round the edge and a paler,
// half-clear backdrop inside, with a darker inner line. 70 x 40 pixels, the portrait's own units,
// drawn with nearest filtering. Every run writes the same bytes.
#include "dulo_head_border.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/render/image.h"

namespace demo_ui {

namespace {

using engine::Color;

constexpr int WIDTH = 70, HEIGHT = 40;
constexpr float CORNER = 7.0f, BAND = 3.0f;
const Color BAND_COLOUR(1.0f, 1.0f, 1.0f, 1.0f);
const Color LINE_COLOUR(0.55f, 0.55f, 0.55f, 1.0f);
const Color BACKDROP(0.85f, 0.85f, 0.85f, 0.45f);
const Color CLEAR(0.0f, 0.0f, 0.0f, 0.0f);

// How far the pixel centre lies inside the rounded rectangle (negative outside).
float inside(float x, float y) {
    const float hx = WIDTH * 0.5f, hy = HEIGHT * 0.5f;
    const float qx = std::fabs(x - hx) - (hx - CORNER), qy = std::fabs(y - hy) - (hy - CORNER);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f);
    return CORNER - outside;
}

}  // namespace

bool write_dulo_head_border(const std::filesystem::path& root) {
    const std::filesystem::path dir = root / "assets/levels/lvl_01/dulo_head";
    std::filesystem::create_directories(dir);
    engine::Image image(WIDTH, HEIGHT);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const float d = inside(float(x) + 0.5f, float(y) + 0.5f);
            Color c = CLEAR;
            if (d >= BAND + 1.0f) c = BACKDROP;
            else if (d >= BAND) c = LINE_COLOUR;
            else if (d >= 0.0f) c = BAND_COLOUR;
            image.set_color(x, y, c);
        }
    }
    return image.save_png((dir / "border.png").string());
}

}  // namespace demo_ui
