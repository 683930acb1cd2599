// What the screen layers leave visible of the window: opaque filled rectangles from edge to edge
// (pillarbox and letterbox bars) shrink it, counting only pixels whose centres they cover; anything
// that lets the view show through, or does not reach across, leaves the window whole.
#include <gtest/gtest.h>

#include <functional>

#include "engine/canvas/screen_cover.h"

using namespace engine;

namespace {

const glm::ivec2 WINDOW(1280, 720);
const Color BLACK(0, 0, 0, 1);
// Expected by every case in which the drawing must take nothing away from the window.
const PixelRect WHOLE{0, 0, 1280, 720};

// Paints one fresh canvas of the window's size and measures its recorded commands as the only
// layer. The canvas stays alive until the result is returned, because the list holds a pointer to
// its commands.
PixelRect visible(const std::function<void(Canvas&)>& paint) {
    Canvas canvas{Vec2(WINDOW)};
    paint(canvas);
    return ScreenCover::visible_part(WINDOW, {&canvas.commands()});
}

// The right bar starts at 1280 - bar so that it ends exactly on the window's edge: a bar of 160
// leaves x 160 to 1120, which is 960 wide. A transform or blend mode has to be set on the canvas
// before this call to affect both bars.
void pillarbox(Canvas& c, float bar, Color colour = BLACK) {
    c.draw_rect(Rect2(0, 0, bar, 720), colour);
    c.draw_rect(Rect2(1280 - bar, 0, bar, 720), colour);
}

}  // namespace

TEST(ScreenCoverTest, OpaqueEdgeBarsLeaveTheRectangleBetweenThem) {
    struct Case {
        const char* what;
        std::function<void(Canvas&)> paint;
        PixelRect expected;
    };
    const Case cases[] = {
        {"nothing drawn", [](Canvas&) {}, WHOLE},
        {"a 4:3 pillarbox", [](Canvas& c) { pillarbox(c, 160); }, {160, 0, 960, 720}},
        {"a letterbox", [](Canvas& c) {
             c.draw_rect(Rect2(0, 0, 1280, 90), BLACK);
             c.draw_rect(Rect2(0, 630, 1280, 90), BLACK);
         }, {0, 90, 1280, 540}},
        // The letterbox reaches only across the picture between the pillarbox's bars.
        {"a letterbox inside a pillarbox", [](Canvas& c) {
             // Drawn before the bars that make it count, so the result must not depend on draw
             // order. Alone it spans x 160 to 1120 and misses both sides; once the pillarbox has
             // cut the rest away it reaches across, and 720 - 90 leaves 630 rows.
             c.draw_rect(Rect2(160, 0, 960, 90), BLACK);
             pillarbox(c, 160);
         }, {160, 90, 960, 630}},
        {"one bar, in a layer's scale", [](Canvas& c) {
             // Scale 2 turns the 50 x 360 rectangle into 100 x 720 window pixels, so 1180 columns
             // remain. The colour is not black: opacity matters, not darkness.
             c.set_transform(Transform2D::scale_offset(Vec2(2), Vec2(0)));
             c.draw_rect(Rect2(0, 0, 50, 360), Color(0.2f, 0.3f, 0.4f, 1));
         }, {100, 0, 1180, 720}},
        {"opaque blending", [](Canvas& c) {
             c.set_blend_mode(BlendMode::Opaque);
             pillarbox(c, 160, Color(1, 1, 1, 1));
         }, {160, 0, 960, 720}},
        // A fractional edge: the column whose centre lies on it may or may not be painted.
        {"bars with fractional edges", [](Canvas& c) { pillarbox(c, 160.5f); }, {160, 0, 960, 720}},
        {"bars over the whole window", [](Canvas& c) { c.draw_rect(Rect2(0, 0, 1280, 720), BLACK); }, {0, 0, 0, 0}},
        {"translucent bars", [](Canvas& c) { pillarbox(c, 160, Color(0, 0, 0, 0.99f)); }, WHOLE},
        {"added bars", [](Canvas& c) {
             // Adding black changes nothing underneath, so the view stays visible even though the
             // colour's alpha is 1.
             c.set_blend_mode(BlendMode::Add);
             pillarbox(c, 160);
         }, WHOLE},
        {"outlined bars", [](Canvas& c) {
             // The false asks for an outline 4 wide instead of a fill, which leaves the inside of
             // each bar open.
             c.draw_rect(Rect2(0, 0, 160, 720), BLACK, false, 4.0f);
             c.draw_rect(Rect2(1120, 0, 160, 720), BLACK, false, 4.0f);
         }, WHOLE},
        {"turned bars", [](Canvas& c) {
             // Over a height of 720, a turn of 0.01 radians moves a bar's end sideways by about 7
             // pixels, so its sides no longer run along the window's edges.
             c.set_transform(Transform2D::rotation(0.01f));
             pillarbox(c, 160);
         }, WHOLE},
        {"textured bars", [](Canvas& c) {
             // An opaque tint is not enough here: a textured rectangle does not count as cover.
             c.draw_texture_rect(nullptr, Rect2(0, 0, 160, 720), BLACK);
             c.draw_texture_rect(nullptr, Rect2(1120, 0, 160, 720), BLACK);
         }, WHOLE},
        {"bars short of the bottom", [](Canvas& c) {
             // The left bar misses the last row and the right one the first; a single open row is
             // enough to reject a bar.
             c.draw_rect(Rect2(0, 0, 160, 719), BLACK);
             c.draw_rect(Rect2(1120, 1, 160, 719), BLACK);
         }, WHOLE},
        {"bars short of the edge", [](Canvas& c) {
             // The left bar leaves column 0 open, and the right one ends at 1119 + 160 = 1279,
             // leaving the last column open.
             c.draw_rect(Rect2(1, 0, 160, 720), BLACK);
             c.draw_rect(Rect2(1119, 0, 160, 720), BLACK);
         }, WHOLE},
    };
    for (const Case& c : cases) {
        const PixelRect got = visible(c.paint);
        EXPECT_EQ(got, c.expected) << c.what << ": " << got.x << "," << got.y << " " << got.width << "x" << got.height;
    }
}

// Each canvas holds one bar, so looking at either layer alone would give a wider rectangle.
// Together they leave x 200 to 1100, 900 wide.
TEST(ScreenCoverTest, BarsCountFromEveryLayerTogether) {
    Canvas left{Vec2(WINDOW)}, right{Vec2(WINDOW)};
    left.draw_rect(Rect2(0, 0, 200, 720), BLACK);
    right.draw_rect(Rect2(1100, 0, 180, 720), BLACK);
    EXPECT_EQ(ScreenCover::visible_part(WINDOW, {&left.commands(), &right.commands()}), (PixelRect{200, 0, 900, 720}));
}
