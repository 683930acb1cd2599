// Screen text: UTF-8 decoding of broken input, font descriptions, the glyph flicker's cycle and
// tables, word wrap by measured width, and the layout of labels inside nested controls.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/canvas/control.h"
#include "engine/canvas/glyph_flicker.h"
#include "engine/canvas/label.h"
#include "engine/canvas/retro_screen.h"
#include "engine/canvas/text_wrap.h"
#include "engine/core/log.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/scene_tree.h"
#include "support/test_paths.h"

using namespace engine;

TEST(RetroTextTest, MalformedUtf8DrawsReplacementCellsAndStopsAtTheEnd) {
    struct Case {
        const char* what;
        std::string bytes;
        std::u32string codes;
    };
    const Case cases[] = {
        {"plain and two-byte", "a\xC3\xA9", U"a\u00e9"},
        {"three-byte euro", "\xE2\x82\xAC", U"\u20ac"},
        {"lead byte at the end", "a\xC3", U"a?"},
        {"truncated three-byte", "\xE2\x82", U"??"},
        {"lone continuation", "\x80z", U"?z"},
        {"lead followed by ASCII", "\xC3z", U"?z"},
        {"invalid lead", "\xFF", U"?"},
    };
    for (const Case& c : cases) EXPECT_EQ(BitmapFont::decode_utf8(c.bytes), c.codes) << c.what;

    // What draws: codes outside 32..255 take the '?' cell, the euro sign among them.
    Canvas canvas({512, 240});
    BitmapFont font(ImageTexture::create(Image(256, 224)));
    canvas.draw_text(&font, Vec2(0), "\xE2\x82\xAC\x01\xC3", Color(1));
    const auto& v = canvas.batches().at(0).vertices;
    ASSERT_EQ(v.size(), 18u);
    const Vec4 question = font.cell_region('?');
    for (size_t k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(v[6 * k].uv.x * 256.0f, question.x) << k;
    EXPECT_EQ(BitmapFont::encode_utf8(U"\u00e9\u20ac"), "\xC3\xA9\xE2\x82\xAC");
}

TEST(RetroTextTest, FontDescriptionsGiveGlyphsAndDropBadLines) {
    testing_support::TempDir dir;
    ASSERT_TRUE(Image(64, 32, 0xffffffffu).save_png(dir.file("page.png")));
    TextureCache::clear();
    const std::string text =
        "info face=\"Test font\" size=16 padding=0,0,0,0\n"
        "common lineHeight=17 base=15 scaleW=64 scaleH=32 pages=1\n"
        "page id=0 file=\"page.png\"\n"
        "chars count=4\n"
        "char id=65 x=16 y=0 width=9 height=12 xoffset=1 yoffset=2 xadvance=10 page=0\n"
        "char id=66 x=60 y=0 width=9 height=12 xoffset=0 yoffset=0 xadvance=10 page=0\n"   // outside the page
        "char id=67 x=oops y=0 width=9 height=12 xoffset=0 yoffset=0 xadvance=10\n"        // malformed
        "char id=8364 x=0 y=0 width=9 height=12 xoffset=0 yoffset=0 xadvance=10\n";        // outside 32..255
    const std::string path = dir.file("test.fnt");
    std::ofstream(path) << text;

    LogCapture log;
    auto font = BitmapFont::load_fnt(path);
    ASSERT_TRUE(font);
    EXPECT_FLOAT_EQ(font->line_height(), 17.0f);
    const BitmapFont::Glyph a = font->glyph('A');
    EXPECT_EQ(a.region, Vec4(16, 0, 9, 12));
    EXPECT_EQ(a.offset, Vec2(1, 2));
    EXPECT_FLOAT_EQ(a.advance, 10.0f);
    // Dropped and unlisted characters keep their fixed cell.
    EXPECT_EQ(font->glyph('B').region, font->cell_region('B'));
    EXPECT_EQ(font->glyph('C').region, font->cell_region('C'));
    EXPECT_FLOAT_EQ(font->glyph('C').advance, 16.0f);
    EXPECT_TRUE(log.contains("2 malformed lines skipped"));

    EXPECT_FALSE(BitmapFont::parse_fnt("common lineHeight=17\n", dir.path(), "no page"));
    EXPECT_FALSE(BitmapFont::parse_fnt("page id=0 file=\"missing.png\"\n", dir.path(), "no image"));
    EXPECT_FALSE(BitmapFont::load_fnt(dir.file("absent.fnt")));
    TextureCache::clear();
}

TEST(RetroTextTest, FlickerCyclesThroughThreeFormsOf62Milliseconds) {
    nlohmann::json fwd = nlohmann::json::array(), rev = nlohmann::json::array();
    for (int c = 32; c <= 255; ++c) {
        fwd.push_back(c == 'A' ? 'B' : c);
        rev.push_back(c == 'A' ? 'C' : c);
    }
    int bad = -1;
    const GlyphFlicker flicker = GlyphFlicker::from_json({{"Fwd", fwd}, {"Rev", rev}}, &bad);
    EXPECT_EQ(bad, 0);
    struct Case {
        double clock;
        uint32_t code;
    };
    const Case cases[] = {{0.0, 'B'},   {0.061, 'B'}, {0.062, 'C'}, {0.123, 'C'}, {0.124, 'A'},
                          {0.185, 'A'}, {0.186, 'B'}, {0.29, 'C'},  {10.0, 'A'},  {-0.03, 'A'}};
    for (const Case& c : cases) EXPECT_EQ(flicker.code_at('A', c.clock), c.code) << c.clock;
    EXPECT_EQ(flicker.code_at(0x20ac, 0.0), uint32_t('?'));
    EXPECT_EQ(flicker.code_at(10, 0.1), uint32_t('?'));
}

TEST(RetroTextTest, ShortOrBadFlickerTablesLeaveCharactersAsTheyAre) {
    // Fwd has two entries (the second not a code), Rev is no list at all.
    int bad = 0;
    const GlyphFlicker flicker = GlyphFlicker::from_json({{"Fwd", {'x', "y"}}, {"Rev", 7}}, &bad);
    EXPECT_EQ(bad, 3);   // the bad entry, the short table, the missing one
    EXPECT_EQ(flicker.code_at(' ', 0.01), uint32_t('x'));
    EXPECT_EQ(flicker.code_at('!', 0.01), uint32_t('!'));
    EXPECT_EQ(flicker.code_at('z', 0.01), uint32_t('z'));
    EXPECT_EQ(flicker.code_at(' ', 0.1), uint32_t(' '));
    const GlyphFlicker none = GlyphFlicker::from_json(nlohmann::json("not an object"));
    EXPECT_EQ(none.code_at('A', 0.0), uint32_t('A'));
    // An entry outside 32..255 is missing, not a code to draw.
    nlohmann::json out_of_range = nlohmann::json::array({300, 12, 65.5});
    EXPECT_EQ(GlyphFlicker::from_json({{"Fwd", out_of_range}}).forward(' '), -1);
}

TEST(RetroTextTest, WrapByWidthBreaksBeforeTheWordThatWouldOverflow) {
    // Each character is 10 wide, a space 4.
    auto measure = [](std::u32string_view s) {
        float w = 0;
        for (char32_t c : s) w += c == U' ' ? 4.0f : 10.0f;
        return w;
    };
    EXPECT_EQ(TextWrap::wrap(U"ab cd ef", 54, measure), (std::vector<std::u32string>{U"ab cd", U"ef"}));   // 44 + 4 + 20 > 54
    EXPECT_EQ(TextWrap::wrap(U"ab cd ef", 68, measure), (std::vector<std::u32string>{U"ab cd ef"}));      // exactly 68
    EXPECT_EQ(TextWrap::wrap(U"abcdefgh x", 30, measure), (std::vector<std::u32string>{U"abcdefgh", U"x"}));
}

TEST(RetroTextTest, LabelsLayOutInsideTheirControls) {
    SceneTree tree;
    auto* root = tree.root()->add_new_child<Control>("Root");
    root->set_fill_parent(true);
    auto* card = root->add_new_child<Control>("Card");
    card->set_rect(Rect2(100, 200, 300, 40));
    auto* label = card->add_new_child<Label>("Label");
    label->set_fill_parent(true);
    EXPECT_EQ(label->global_rect(Vec2(640, 480)), Rect2(100, 200, 300, 40));
    EXPECT_EQ(label->parent_control(), card);

    // The built-in font: 16-pixel cells and advances. "aaa bb" is 96 wide; at 80 it wraps.
    label->set_text("aaa bb");
    label->set_autowrap(true);
    label->set_horizontal_align(Label::Align::Center);
    label->set_vertical_align(Label::Align::Center);
    label->set_shadow(Color(0, 0, 0, 0.5f), Vec2(1, 1));
    card->set_rect(Rect2(100, 200, 80, 40));
    ASSERT_EQ(label->lines(80).size(), 2u);
    Canvas canvas({640, 480});
    label->draw(canvas);
    const auto glyphs = canvas.commands_of(CanvasCommand::Kind::Texture);
    // Five glyphs (the space went with the line break), the shadow pass first.
    ASSERT_EQ(glyphs.size(), 10u);
    EXPECT_EQ(glyphs[0]->color, Color(0, 0, 0, 0.5f));
    EXPECT_EQ(glyphs[5]->color, Color(1));
    // Two lines of 16 centred in 40: from y 204; "aaa" (48 wide) centred in 80 starts at x 116.
    EXPECT_EQ(glyphs[5]->rect.position, Vec2(116, 204));
    EXPECT_EQ(glyphs[0]->rect.position, Vec2(117, 205));
    // "bb" on the second line, centred: x 124.
    EXPECT_EQ(glyphs[8]->rect.position, Vec2(124, 220));
}
