// Canvas: recorded commands, tessellation (ear clipping, outlines, texture regions) and bitmap text.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/canvas/canvas.h"

using namespace engine;

namespace {
// Checks canvas drawing through the geometry and commands it records, without a renderer. Shapes
// are compared by the summed area of their triangles. Each triangle counts with a positive area
// whatever its winding, and overlaps count twice, so a matching sum speaks against both gaps and
// double cover. Texture and text tests look at single vertices instead, where each quad is six
// vertices in a plain triangle list.
float triangles_area(const Canvas& c) {
    float area = 0;
    for (const Batch2D& b : c.batches())
        for (size_t i = 0; i + 2 < b.vertices.size(); i += 3) {
            Vec2 a = b.vertices[i].position, p = b.vertices[i + 1].position, q = b.vertices[i + 2].position;
            area += std::abs((p.x - a.x) * (q.y - a.y) - (q.x - a.x) * (p.y - a.y)) * 0.5f;
        }
    return area;
}
}  // namespace

TEST(CanvasTest, ConcavePolygonsAreClippedIntoTheirExactArea) {
    struct Case { const char* what; std::vector<Vec2> points; float area; };
    // The L is the 10 x 10 square less a 6 x 6 corner, 64, and is listed in both windings because
    // either must fill. The arrow is a triangle of 50 less a notch of 15. The last case has a
    // point in the middle of an edge, which adds no area.
    const Case cases[] = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 100},
        {"L shape", {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}, 64},
        {"L reversed", {{0, 10}, {4, 10}, {4, 4}, {10, 4}, {10, 0}, {0, 0}}, 64},
        {"arrow", {{0, 0}, {5, 3}, {10, 0}, {5, 10}}, 35},
        {"collinear points", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, 100},
    };
    for (const Case& c : cases) {
        Canvas canvas({100, 100});
        canvas.draw_polygon(c.points, Color(1));
        EXPECT_NEAR(triangles_area(canvas), c.area, 1e-3f) << c.what;
    }
    // Points on one line and lists of fewer than three points enclose nothing, so the result is
    // empty.
    EXPECT_TRUE(Canvas::triangulate({{0, 0}, {1, 1}, {2, 2}}).empty());
    EXPECT_TRUE(Canvas::triangulate({{0, 0}, {1, 0}}).empty());
    // A bow tie crosses itself: no triangles rather than a wrong fill.
    Canvas bow({100, 100});
    bow.draw_polygon({{0, 0}, {10, 10}, {10, 0}, {0, 10}}, Color(1));
    // The edges cross at (5, 5) and leave two lobes of 25 each, so the bound is the area of both
    // together.
    EXPECT_LE(triangles_area(bow), 50.0f + 1e-3f);
}

TEST(CanvasTest, ShapesCoverWhatTheyShould) {
    Canvas c({100, 100});
    c.draw_rect(Rect2(10, 10, 20, 10), Color(1));
    EXPECT_NEAR(triangles_area(c), 200, 1e-3f);
    c.reset({100, 100});
    // The stroke lies wholly inside the rectangle. Centred on the edge it would cover 22 * 12 - 18
    // * 8 = 120 instead.
    c.draw_rect(Rect2(10, 10, 20, 10), Color(1), false, 2);   // 200 - 16 * 6
    EXPECT_NEAR(triangles_area(c), 104, 1e-3f);
    c.reset({100, 100});
    c.draw_circle(Vec2(50), 10, Color(1));
    // The circle is drawn as a polygon, so its area is only near PI * r * r and the tolerance is
    // relative.
    EXPECT_NEAR(triangles_area(c), PI * 100, PI * 100 * 0.03f);
    c.reset({100, 100});
    c.draw_ring(Vec2(50), 5, 10, Color(1), 64);
    EXPECT_NEAR(triangles_area(c), PI * 75, PI * 75 * 0.01f);
    c.reset({100, 100});
    c.draw_rounded_rect(Rect2(0, 0, 18, 19), Color(0, 0, 0, 0.55f), 3);
    // Each rounded corner loses r * r - PI * r * r / 4. For four corners at radius 3 that is (4 -
    // PI) * 9, about 7.7 of 342.
    EXPECT_NEAR(triangles_area(c), 18 * 19 - (4 - PI) * 9, 0.5f);
    c.reset({100, 100});
    c.draw_line(Vec2(0, 0), Vec2(10, 0), Color(1), 2);
    EXPECT_NEAR(triangles_area(c), 20, 1e-3f);
}

TEST(CanvasTest, CommandsKeepTheTransformAndTexturesMapRegionsAndFlips) {
    auto tex = ImageTexture::create(Image(64, 32));
    Canvas c({1024, 480});
    c.set_transform(Transform2D::scale_offset(Vec2(2), Vec2(0)));
    c.draw_texture_rect_region(tex, Rect2(10, 10, 16, 8), Rect2(0, 0, 31, 15), Color(2, 2, 2, 1), true);
    ASSERT_EQ(c.commands().size(), 1u);
    const CanvasCommand& cmd = c.commands()[0];
    EXPECT_EQ(cmd.kind, CanvasCommand::Kind::Texture);
    // The command keeps the rectangle as it was passed in, and only the batch vertices carry the
    // transform.
    EXPECT_EQ(cmd.rect, Rect2(10, 10, 16, 8));
    EXPECT_TRUE(cmd.flip_h);
    EXPECT_EQ(cmd.color, Color(2, 2, 2, 1));   // tints above 1 are kept
    ASSERT_EQ(c.batches().size(), 1u);
    const auto& v = c.batches()[0].vertices;
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].position, Vec2(20, 20));      // scaled by the transform
    // The far corner is (10 + 16, 10 + 8) doubled, which gives (52, 36).
    EXPECT_EQ(v[2].position, Vec2(52, 36));
    EXPECT_NEAR(v[0].uv.x, 31.0f / 64.0f, 1e-6f);  // flipped: the left edge samples the region's right
    EXPECT_NEAR(v[1].uv.x, 0.0f, 1e-6f);
    EXPECT_NEAR(v[2].uv.y, 15.0f / 32.0f, 1e-6f);

    // A negative width is a flip too.
    c.reset({100, 100});
    c.draw_texture_rect(tex, Rect2(20, 0, -10, 10));
    // From x = 20 a width of -10 covers 10 to 20, so the rectangle is stored with a positive width
    // and the flip flag set.
    EXPECT_EQ(c.commands()[0].rect, Rect2(10, 0, 10, 10));
    EXPECT_TRUE(c.commands()[0].flip_h);
}

TEST(CanvasTest, BitmapTextUsesOneCellPerCharacter) {
    auto atlas = ImageTexture::create(Image(256, 224));
    BitmapFont font(atlas);
    struct Case { uint32_t code; Vec4 cell; };
    // The atlas has 16 columns of 16-pixel cells and starts at code 32. 'E' is 69, so its index is
    // 37: column 5, row 2, at (80, 32).
    const Case cases[] = {
        {'E', {(37 % 16) * 16.0f, (37 / 16) * 16.0f, 16, 16}},
        {233, {(201 % 16) * 16.0f, (201 / 16) * 16.0f, 16, 16}},   // é
        {0x4e2d, {(31 % 16) * 16.0f, (31 / 16) * 16.0f, 16, 16}},   // above 255: '?'
        {7, {(31 % 16) * 16.0f, (31 / 16) * 16.0f, 16, 16}},        // below 32: '?' too
    };
    for (const Case& c : cases) EXPECT_EQ(font.cell_region(c.code), c.cell) << c.code;

    Canvas canvas({512, 240});
    canvas.draw_text(&font, Vec2(14, 9), "Eé", Color(1));
    ASSERT_EQ(canvas.batches().size(), 1u);
    const auto& v = canvas.batches()[0].vertices;
    ASSERT_EQ(v.size(), 12u);   // two characters: "é" is one code point
    EXPECT_EQ(v[0].position, Vec2(14, 9));
    EXPECT_EQ(v[2].position, Vec2(23, 22));      // 9 x 13 cells
    EXPECT_EQ(v[6].position, Vec2(23, 9));       // advance 9
    EXPECT_NEAR(v[6].uv.x, (201 % 16) * 16.0f / 256.0f, 1e-6f);
    // The second character starts at 9 * 16 = 144 and its right edge samples 144 + 15 = 159, one
    // pixel short of the next cell.
    EXPECT_NEAR(v[8].uv.x, ((201 % 16) * 16.0f + 15.0f) / 256.0f, 1e-6f);   // 15-pixel source cells
    EXPECT_EQ(canvas.commands_of(CanvasCommand::Kind::Text).at(0)->text, "Eé");

    // The built-in font draws without any data.
    Canvas fallback({100, 100});
    fallback.draw_string(nullptr, Vec2(0), "x3", 8, Color(0.625f, 0.625f, 1, 1));
    EXPECT_EQ(fallback.batches().at(0).vertices.size(), 12u);
    const Image& img = BitmapFont::builtin()->texture()->image();
    Vec4 e = BitmapFont::builtin()->cell_region('E');
    int lit = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) lit += (img.get_pixel(int(e.x) + x, int(e.y) + y) & 0xff) ? 1 : 0;
    // The pixels with a non-zero low byte are counted over the whole cell, to show that the
    // built-in glyph is not blank.
    EXPECT_GT(lit, 10);
}
