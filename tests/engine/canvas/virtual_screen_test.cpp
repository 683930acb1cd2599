// The logical-screen transforms of the retro 2D screens, on a table of window sizes.
#include <gtest/gtest.h>

#include "engine/canvas/virtual_screen.h"

using namespace engine;

// Takes a logical point to the window and back again for each row, so both the scale and the
// offset of every transform are checked in both directions.
TEST(VirtualScreenTest, TransformTable) {
    enum Kind { CENTERED, TOP_LEFT, STRETCH };
    struct Case { Kind kind; Vec2 window; Vec2 logical; Vec2 point; Vec2 expected; };
    // A fit takes the smaller of the two axis ratios. For RETRO, 512 x 240, in 1920 x 1080 these
    // are 3.75 and 4.5; at 3.75 the picture is 900 high, and centring puts half of the spare 180
    // above it. The top-left fit uses the same scale without the offset, and stretching scales
    // each axis by its own ratio.
    const Case cases[] = {
        {CENTERED, {1024, 480}, VirtualScreen::RETRO, {0, 0}, {0, 0}},             // exact 2x
        {CENTERED, {1024, 480}, VirtualScreen::RETRO, {512, 240}, {1024, 480}},
        {CENTERED, {1920, 1080}, VirtualScreen::RETRO, {0, 0}, {0, 90}},          // scale 3.75, bars above and below
        {CENTERED, {1920, 1080}, VirtualScreen::RETRO, {256, 120}, {960, 540}},
        {CENTERED, {1024, 960}, VirtualScreen::RETRO, {0, 0}, {0, 240}},          // scale 2 from the width
        {TOP_LEFT, {1920, 1080}, VirtualScreen::RETRO, {16, 16}, {60, 60}},
        {TOP_LEFT, {1280, 720}, VirtualScreen::RETRO, {512, 240}, {1280, 600}},   // scale 2.5
        {STRETCH, {1024, 240}, VirtualScreen::RETRO, {1, 1}, {2, 1}},             // 2 x 1 per unit
        {STRETCH, {1280, 720}, VirtualScreen::RETRO, {256, 120}, {640, 360}},
        {CENTERED, {1280, 720}, VirtualScreen::GAUGE, {0, 0}, {160, 0}},          // scale 3
        {CENTERED, {1920, 1080}, VirtualScreen::PANEL, {960, 540}, {1920, 1080}},
        {CENTERED, {1280, 800}, VirtualScreen::PANEL, {0, 0}, {0, 40}},           // scale 4/3
    };
    for (const Case& c : cases) {
        Transform2D t = c.kind == CENTERED ? VirtualScreen::fit_centered(c.window, c.logical)
                        : c.kind == TOP_LEFT ? VirtualScreen::fit_top_left(c.window, c.logical)
                                             : VirtualScreen::stretch(c.window, c.logical);
        // For example, the top-left fit at 3.75 takes (16, 16) to (60, 60).
        Vec2 p = t.xform(c.point);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f) << c.window.x << "x" << c.window.y << " kind " << c.kind;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f) << c.window.x << "x" << c.window.y << " kind " << c.kind;
        // Feeding the result through the inverse must give the logical point again, within the
        // same tolerance.
        Vec2 back = t.inverse().xform(p);
        EXPECT_NEAR(glm::distance(back, c.point), 0.0f, 1e-3f);
    }
    EXPECT_FLOAT_EQ(VirtualScreen::fit_scale({1920, 1080}, VirtualScreen::RETRO), 3.75f);
}
