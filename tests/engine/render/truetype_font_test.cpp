// TrueTypeFont: refusing what is no font, glyphs in the atlas, and an atlas that grows without moving
// or losing what it holds.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/render/truetype_font.h"
#include "support/test_paths.h"

using namespace engine;

namespace {

std::string packaged_font_bytes() {
    std::ifstream in(testing_support::source_dir() + "/assets/fonts/DejaVuSans.ttf", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::shared_ptr<TrueTypeFont> packaged_font() { return TrueTypeFont::from_bytes(packaged_font_bytes(), "DejaVuSans.ttf"); }

// The sum of the coverage of a glyph's atlas region, and whether every texel around it is empty.
struct Coverage {
    int sum = 0;
    bool clean_border = true;
};
Coverage coverage_of(const TrueTypeFont& font, const TrueTypeFont::Glyph& g) {
    Coverage c;
    const Image& atlas = font.atlas()->image();
    const int x0 = int(g.source_position.x), y0 = int(g.source_position.y);
    const int w = int(g.source_size.x), h = int(g.source_size.y);
    for (int y = y0 - 1; y <= y0 + h; ++y) {
        for (int x = x0 - 1; x <= x0 + w; ++x) {
            const int alpha = int(atlas.get_pixel(x, y) & 0xFF);
            if (x < x0 || y < y0 || x >= x0 + w || y >= y0 + h) c.clean_border = c.clean_border && alpha == 0;
            else c.sum += alpha;
        }
    }
    return c;
}

}  // namespace

TEST(TrueTypeFontTest, WhatIsNoFontIsRefused) {
    for (const std::string& junk : {std::string(), std::string("OTTO"), std::string(4096, 'x'),
                                    packaged_font_bytes().substr(0, 11)}) {
        EXPECT_EQ(TrueTypeFont::from_bytes(junk, "junk"), nullptr) << junk.size() << " bytes";
    }
    EXPECT_EQ(TrueTypeFont::load_packaged("assets/fonts/Missing.ttf"), nullptr);
}

TEST(TrueTypeFontTest, GlyphsAreRenderedOnceIntoTheirOwnAtlasRegion) {
    auto font = packaged_font();
    ASSERT_NE(font, nullptr);
    // The characters the interface texts need beyond plain letters.
    for (char32_t c : {U'←', U'→', U'·', U'…', U'’', U'Ⅱ', U'é', U'ç'}) EXPECT_TRUE(font->has_glyph(c)) << uint32_t(c);
    EXPECT_FALSE(font->has_glyph(U'\uE000'));   // a private-use code point: no outline

    const TrueTypeFont::Glyph a = font->glyph(U'A', 24);
    const TrueTypeFont::Glyph arrow = font->glyph(U'→', 24);
    const TrueTypeFont::Glyph big_a = font->glyph(U'A', 48);
    for (const TrueTypeFont::Glyph* g : {&a, &arrow, &big_a}) {
        const Coverage c = coverage_of(*font, *g);
        EXPECT_GT(c.sum, 0);
        EXPECT_TRUE(c.clean_border);   // padding keeps neighbours apart
        EXPECT_GT(g->advance, 0.0f);
    }
    EXPECT_NE(a.source_position, arrow.source_position);
    EXPECT_NEAR(big_a.source_size.y, 2.0f * a.source_size.y, 2.0f);
    // Asked again, the same region: nothing is rendered twice.
    const uint64_t version = font->atlas()->version();
    EXPECT_EQ(font->glyph(U'A', 24).source_position, a.source_position);
    EXPECT_EQ(font->atlas()->version(), version);
    // A space has an advance and nothing to draw.
    const TrueTypeFont::Glyph space = font->glyph(U' ', 24);
    EXPECT_GT(space.advance, 0.0f);
    EXPECT_EQ(space.source_size, Vec2(0.0f));
}

TEST(TrueTypeFontTest, LineWidthsAddTheAdvancesWithKerning) {
    auto font = packaged_font();
    ASSERT_NE(font, nullptr);
    const float size = 30.0f;
    EXPECT_FLOAT_EQ(font->line_width(U"", size), 0.0f);
    EXPECT_FLOAT_EQ(font->line_width(U"AV", size), font->advance(U'A', U'V', size) + font->advance(U'V', 0, size));
    // DejaVu Sans kerns "AV" tighter than its two advances.
    EXPECT_LT(font->line_width(U"AV", size), font->advance(U'A', 0, size) + font->advance(U'V', 0, size));
    const TrueTypeFont::Metrics m = font->metrics(size);
    EXPECT_GT(m.ascent, 0.0f);
    EXPECT_GT(m.descent, 0.0f);
    EXPECT_GE(m.line_height, m.ascent + m.descent);
}

TEST(TrueTypeFontTest, AFullAtlasGrowsKeepingItsGlyphsThenStartsOverAtItsLargest) {
    auto font = packaged_font();
    ASSERT_NE(font, nullptr);
    const TrueTypeFont::Glyph first = font->glyph(U'W', 200);
    const Coverage before = coverage_of(*font, first);
    // Large glyphs fill the first 512 rows quickly; the atlas grows under them.
    for (char32_t c = U'A'; c <= U'z'; ++c) font->glyph(c, 200);
    EXPECT_GT(font->atlas()->height(), TrueTypeFont::ATLAS_START_HEIGHT);
    EXPECT_EQ(coverage_of(*font, first).sum, before.sum);
    EXPECT_EQ(font->glyph(U'W', 200).source_position, first.source_position);

    // Past the largest atlas everything starts over, and the newest glyph is still drawn.
    for (int size = 150; size <= TrueTypeFont::MAX_PIXEL_SIZE; size += 2)
        for (char32_t c = U'A'; c <= U'Z'; ++c) font->glyph(c, float(size));
    EXPECT_LE(font->atlas()->height(), TrueTypeFont::ATLAS_MAX_HEIGHT);
    const TrueTypeFont::Glyph last = font->glyph(U'Q', float(TrueTypeFont::MAX_PIXEL_SIZE));
    EXPECT_GT(coverage_of(*font, last).sum, 0);
}
