// The telescope's lens mask: the game draws a 4 x 2 grid of tiles, the outer picture in the two outer
// columns and the inner one in the two middle columns, the right half and the bottom row mirrored. So
// the two pictures are the top-left quarter of the lens seen through the eyepiece: black outside a
// circle centred on the grid's middle, a dark brass rim round the circle, and clear glass inside
// with a faint cross hair along the grid's middle lines. Every run writes the same bytes.
#include "telescope_mask.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/render/image.h"

namespace demo_ui {

namespace {

using engine::Color;
using engine::Image;

constexpr int TILE_W = 56, TILE_H = 80;                     // pixels of one tile
constexpr float CENTRE_X = 2.0f * TILE_W, CENTRE_Y = TILE_H;  // the grid's middle, in the quarter's pixels
constexpr float RADIUS = 78.0f, RIM = 4.0f;
const Color BLACK(0.0f, 0.0f, 0.0f, 1.0f);
const Color RIM_COLOUR(0.35f, 0.26f, 0.1f, 1.0f);
const Color HAIR(0.0f, 0.0f, 0.0f, 0.45f);
const Color GLASS(0.0f, 0.0f, 0.0f, 0.0f);

// The tile whose left edge lies `offset` pixels into the quarter.
Image tile(int offset) {
    Image image(TILE_W, TILE_H);
    for (int y = 0; y < TILE_H; ++y) {
        for (int x = 0; x < TILE_W; ++x) {
            const float px = float(x + offset) + 0.5f, py = float(y) + 0.5f;
            const float d = std::hypot(px - CENTRE_X, py - CENTRE_Y);
            Color c = GLASS;
            if (d > RADIUS) c = BLACK;
            else if (d > RADIUS - RIM) c = RIM_COLOUR;
            else if (std::fabs(py - CENTRE_Y) < 0.6f || std::fabs(px - CENTRE_X) < 0.6f) c = HAIR;
            image.set_color(x, y, c);
        }
    }
    return image;
}

}  // namespace

bool write_telescope_mask(const std::filesystem::path& root) {
    const std::filesystem::path dir = root / "assets/ui/telescope";
    std::filesystem::create_directories(dir);
    bool ok = tile(0).save_png((dir / "outer.png").string());
    ok = tile(TILE_W).save_png((dir / "inner.png").string()) && ok;
    return ok;
}

}  // namespace demo_ui
