// MobileControlsPainter: the stick, the button discs, their icons and the drawn shapes.
#include "touch/mobile_controls_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/io/resource_fs.h"
#include "engine/render/texture_cache.h"

namespace woolbane {

using engine::Canvas;
using engine::Color;
using engine::Rect2;
using engine::Vec2;

namespace {
// The low alpha of the resting disc lets the game show through; a pressed one turns from dark to
// bright.
const Color DISC(0.05f, 0.05f, 0.08f, 0.38f);
const Color DISC_PRESSED(1.0f, 1.0f, 1.0f, 0.45f);
const Color RING(1.0f, 1.0f, 1.0f, 0.7f);
const Color STICK_DISC(1.0f, 1.0f, 1.0f, 0.16f);
const Color KNOB(1.0f, 1.0f, 1.0f, 0.55f);
const Color INK(1.0f, 1.0f, 1.0f, 0.92f);
using engine::PI;
constexpr float STROKE = 4.0f;   // shape lines, in layout units
}  // namespace

// An empty result tells draw_button to draw a shape instead of an image.
std::string MobileControlsPainter::icon_path(const std::string& button, const std::string& use_icon) {
    if (button == TouchLayout::ACTION) return ACTION_ICON;
    // The button's name is also its file name, so renaming one of these buttons means renaming its
    // image.
    if (button == TouchLayout::JUMP || button == TouchLayout::RUN || button == TouchLayout::SNEAK)
        return std::string(ICON_FOLDER) + button + ".png";
    if (button == TouchLayout::INVENTORY) return INVENTORY_ICON;
    if (button == TouchLayout::USE) return use_icon;
    return "";
}

void MobileControlsPainter::draw(Canvas& canvas, const TouchControlsPicture& picture) {
    if (!picture.layout) return;
    // Sizes below are in layout units and become screen sizes through u; positions taken from the
    // layout and the knob are used as they come.
    const float u = picture.layout->unit();
    canvas.set_texture_filter(engine::TextureFilter::Linear);
    draw_stick(canvas, picture, u);
    for (const TouchButton& b : picture.layout->buttons())
        draw_button(canvas, b, picture.pressed && picture.pressed(b), picture.menu, picture.use_icon, u);
}

void MobileControlsPainter::draw_stick(Canvas& canvas, const TouchControlsPicture& picture, float u) {
    const Vec2 centre = picture.layout->stick_centre();
    canvas.draw_circle(centre, STICK_RADIUS * u, STICK_DISC);
    // The ring's outer edge is the disc's edge, so it adds nothing to the size.
    canvas.draw_ring(centre, (STICK_RADIUS - RING_WIDTH) * u, STICK_RADIUS * u, RING);
    if (picture.menu) {
        // Four arrow heads: the stick steps in menus.
        const Vec2 directions[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const Vec2 d : directions) {
            // For the right-hand head, d is (1, 0) and side is (0, 1): the tip lies 8 units beyond
            // the base, whose corners are 8 units above and below the axis, giving a head 8 long
            // and 16 wide.
            const Vec2 tip = centre + d * (STICK_ARROW_DISTANCE + 8.0f) * u;
            const Vec2 side(-d.y, d.x);
            const Vec2 base = centre + d * STICK_ARROW_DISTANCE * u;
            canvas.draw_polygon({tip, base + side * 8.0f * u, base - side * 8.0f * u}, RING);
        }
    }
    canvas.draw_circle(picture.knob, KNOB_RADIUS * u, KNOB);
}

void MobileControlsPainter::draw_button(Canvas& canvas, const TouchButton& button, bool pressed, bool menu,
                                        const std::string& use_icon, float u) {
    canvas.draw_circle(button.at, BUTTON_RADIUS * u, pressed ? DISC_PRESSED : DISC);
    canvas.draw_ring(button.at, (BUTTON_RADIUS - RING_WIDTH) * u, BUTTON_RADIUS * u, RING);
    const std::string path = icon_path(button.name, use_icon);
    if (path.empty()) {
        draw_shape(canvas, button, menu, u);
        return;
    }
    const Icon& i = icon(path);
    // An image that is missing or wholly transparent leaves the bare disc and ring; no shape takes
    // its place.
    if (!i.texture) return;
    // Fitted into the square, keeping its proportions.
    const float box = ICON_BOX * u;
    // The longer side fills the box: a region of 64 by 32 in a box of 32 gets a scale of 0.5 and
    // is drawn 32 by 16. A region with a texture is at least one pixel each way, so the divisor is
    // not zero.
    const float scale = box / std::max(i.region.size.x, i.region.size.y);
    const Vec2 size = i.region.size * scale;
    canvas.draw_texture_rect_region(i.texture, Rect2(button.at - size * 0.5f, size), i.region);
}

void MobileControlsPainter::draw_shape(Canvas& canvas, const TouchButton& button, bool menu, float u) {
    const Vec2 c = button.at;
    const float w = STROKE * u;
    // Shape points are offsets from the button's centre in layout units, with y growing downwards.
    auto at = [&](float x, float y) { return c + Vec2(x, y) * u; };
    if (button.name == TouchLayout::INVENTORY_PREV || button.name == TouchLayout::INVENTORY_NEXT) {
        // The sign mirrors one chevron: the tip lies at -9 for the previous button and at 9 for
        // the next.
        const float s = button.name == TouchLayout::INVENTORY_PREV ? 1.0f : -1.0f;
        canvas.draw_polyline({at(7 * s, -16), at(-9 * s, 0), at(7 * s, 16)}, INK, w * 1.5f);
    } else if (button.name == TouchLayout::HELP) {
        // Three quarters of a circle, from the left over the top and the right to the bottom. It
        // ends at (0, 3), since -7 + 10 = 3, just where the stem begins; the dot sits below.
        canvas.draw_arc(at(0, -7), 10 * u, PI, 2.5f * PI, 24, INK, w);
        canvas.draw_line(at(0, 3), at(0, 9), INK, w);
        canvas.draw_circle(at(0, 16), 2.8f * u, INK);
    } else if (button.name == TouchLayout::PAUSE) {
        // In menus the button shows an arrow pointing left, in play the two pause bars.
        if (menu) {
            canvas.draw_line(at(15, 0), at(-13, 0), INK, w);
            canvas.draw_polyline({at(-2, -11), at(-13, 0), at(-2, 11)}, INK, w);
        } else {
            // The bars span -11 to -4 and 4 to 11, so they lie evenly about the centre with a gap
            // of 8.
            canvas.draw_rect(Rect2(at(-11, -15), Vec2(7, 30) * u), INK);
            canvas.draw_rect(Rect2(at(4, -15), Vec2(7, 30) * u), INK);
        }
    } else if (button.name == TouchLayout::LANGUAGE) {
        const float r = 17.0f;
        canvas.draw_ring(c, (r - STROKE * 0.6f) * u, r * u, INK);
        canvas.draw_line(at(-r, 0), at(r, 0), INK, w * 0.6f);
        canvas.draw_line(at(0, -r), at(0, r), INK, w * 0.6f);
        std::vector<Vec2> meridian;
        // An upright ellipse, 17 units high and 7.65 wide to each side of the centre, forms the
        // globe's curved lines. Step 24 is a full turn and comes back to the first point.
        for (int k = 0; k <= 24; ++k) {
            const float a = 2.0f * PI * float(k) / 24.0f;
            meridian.push_back(at(std::cos(a) * r * 0.45f, std::sin(a) * r));
        }
        canvas.draw_polyline(meridian, INK, w * 0.6f, true);
    }
}

// Failures are kept as well: a path without a usable image stores an empty Icon, so the file
// search and the pixel scan happen once per path and not in every frame.
const MobileControlsPainter::Icon& MobileControlsPainter::icon(const std::string& path) {
    auto it = icons_.find(path);
    if (it != icons_.end()) return it->second;
    Icon made;
    if (engine::ResourceFS::exists(path)) {
        if (auto texture = engine::TextureCache::load(path)) {
            const engine::Image& image = texture->image();
            // The bounds start inside out, so the first pixel that counts sets all four. If none
            // does, x1 stays at -1 and the test below leaves the icon without a texture.
            int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if ((image.get_pixel(x, y) & 0xffu) != 0) {
                        x0 = std::min(x0, x);
                        y0 = std::min(y0, y);
                        x1 = std::max(x1, x);
                        y1 = std::max(y1, y);
                    }
            if (x1 >= x0 && y1 >= y0) {
                made.texture = texture;
                // Both end pixels belong to the region, hence the 1: columns 3 to 10 make a width
                // of 8. Cutting off the empty margin lets icons with different borders fill their
                // discs alike.
                made.region = Rect2(float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1));
            }
        }
    }
    return icons_.emplace(path, std::move(made)).first->second;
}

}  // namespace woolbane
