// ScreenCover: opaque edge bars found among the layers' rectangles, the window shrunk past them.
#include "engine/canvas/screen_cover.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A pixel counts as hidden only when its centre lies this far inside a bar, so that no rounding of
// the bar's edges can leave it showing.
constexpr float CENTRE_MARGIN = 1e-3f;

struct Bounds {
    float x0, y0, x1, y1;   // window pixels
};

// How many pixel columns (or rows) from 0 have their centres inside [.., end).
int covered_from_start(float end) { return std::max(0, int(std::floor(end - 0.5f - CENTRE_MARGIN)) + 1); }
// The first pixel column (or row) whose centre lies inside [start, ..).
int covered_from(float start) { return int(std::floor(start - 0.5f + CENTRE_MARGIN)) + 1; }

}  // namespace

bool ScreenCover::paints_opaque_rect(const CanvasCommand& c) {
    if (c.kind != CanvasCommand::Kind::Rect || !c.filled) return false;
    if (c.blend == BlendMode::Add) return false;
    if (!(c.color.a >= 1.0f) || !std::isfinite(c.color.r) || !std::isfinite(c.color.g) || !std::isfinite(c.color.b))
        return false;
    // A turned or slanted rectangle is not axis-aligned on the screen.
    return c.transform.x.y == 0.0f && c.transform.y.x == 0.0f;
}

PixelRect ScreenCover::visible_part(glm::ivec2 window, const std::vector<const std::vector<CanvasCommand>*>& layers) {
    std::vector<Bounds> bars;
    for (const auto* commands : layers) {
        for (const CanvasCommand& c : *commands) {
            if (!paints_opaque_rect(c)) continue;
            const Vec2 a = c.transform.xform(c.rect.position), b = c.transform.xform(c.rect.end());
            const Bounds r{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
            if (std::isfinite(r.x0) && std::isfinite(r.y0) && std::isfinite(r.x1) && std::isfinite(r.y1)) bars.push_back(r);
        }
    }
    int left = 0, top = 0, right = window.x, bottom = window.y;
    // A bar may reach an edge only once another has cleared the way (a letterbox inside a pillarbox).
    for (bool shrunk = true; shrunk && left < right && top < bottom;) {
        shrunk = false;
        for (const Bounds& r : bars) {
            const bool spans_rows = r.y0 <= float(top) && r.y1 >= float(bottom);
            const bool spans_columns = r.x0 <= float(left) && r.x1 >= float(right);
            auto shrink = [&](int& edge, int to) {
                if (to == edge) return;
                edge = to;
                shrunk = true;
            };
            if (spans_rows && r.x0 <= float(left)) shrink(left, std::max(left, covered_from_start(r.x1)));
            if (spans_rows && r.x1 >= float(right)) shrink(right, std::min(right, covered_from(r.x0)));
            if (spans_columns && r.y0 <= float(top)) shrink(top, std::max(top, covered_from_start(r.y1)));
            if (spans_columns && r.y1 >= float(bottom)) shrink(bottom, std::min(bottom, covered_from(r.y0)));
        }
    }
    if (left >= right || top >= bottom) return PixelRect{0, 0, 0, 0};
    return PixelRect{left, top, right - left, bottom - top};
}

}  // namespace engine
