// The text box and the subtitle canvas: word wrap, line layout on the retro screen, choices, the
// flicker of their glyphs read from the flicker table, and the label styling of the game font.
#include <gtest/gtest.h>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_layer.h"
#include "engine/core/log.h"
#include "text/original_subtitle_canvas.h"
#include "text/original_text_box.h"
#include "text/subtitle_style.h"
#include "ui_fixture.h"

namespace woolbane {
namespace {

using engine::Vec2;
using ui_test::UiTest;

TEST(WrapTextTest, WrapsWordsAtTheColumnsAndKeepsParagraphs) {
    struct Case {
        const char* what;
        std::string value;
        int columns;
        std::vector<std::string> lines;
    };
    const std::string forty(40, 'w');
    const Case cases[] = {
        {"empty text", "", 27, {""}},
        {"blank line between paragraphs", "one\n\ntwo", 27, {"one", "", "two"}},
        {"trailing line break", "one\n", 27, {"one", ""}},
        {"word longer than the width", "a " + forty + " b", 27, {"a", forty, "b"}},
        {"length + 1 fits", "abc de", 6, {"abc de"}},
        {"length + 1 exceeds", "abc de", 5, {"abc", "de"}},
        {"repeated spaces make no empty words", "  a   b  ", 27, {"a b"}},
        {"multi-byte characters count once", "\xC3\xA9t\xC3\xA9 \xC3\xA0 \xE2\x82\xAC", 6, {"\xC3\xA9t\xC3\xA9 \xC3\xA0", "\xE2\x82\xAC"}},
        {"columns below one act as one", "a b", 0, {"a", "b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(OriginalTextBox::wrap_text(c.value, c.columns), c.lines) << c.what;
}

TEST_F(UiTest, TextBoxCentresItsWrappedLinesOnTheVirtualScreen) {
    auto* layer = level->add_new_child<engine::CanvasLayer>("Layer");
    auto* label = layer->add_new_child<engine::Label>("Text");
    label->set_visible(false);
    auto* box = layer->add_new_child<OriginalTextBox>();
    box->text_label = engine::WeakRef<engine::Label>(label);
    label->set_text("Hello\n\xE2\x82\xAC" "A");

    const auto lines = box->layout();
    ASSERT_EQ(lines.size(), 2u);
    // 1024 x 480 is exactly twice the virtual screen.
    engine::Canvas canvas({1024, 480});
    box->draw(canvas);
    const auto panels = canvas.commands_of(engine::CanvasCommand::Kind::Rect);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0]->transform.xform(panels[0]->rect.position), Vec2(92, 92));
    EXPECT_EQ(panels[0]->color, OriginalTextBox::PANEL_COLOR);
    EXPECT_EQ(canvas.commands_of(engine::CanvasCommand::Kind::Texture).size(), 4u);   // the four sides

    const auto text = canvas.commands_of(engine::CanvasCommand::Kind::Text);
    ASSERT_EQ(text.size(), 2u);
    // Two lines: the first at y = 50 + (140 - 34) / 2 = 103, each centred on x = 256.
    EXPECT_EQ(text[0]->rect.position, Vec2(256 - 7.5f * 5, 103));
    EXPECT_EQ(text[1]->rect.position, Vec2(256 - 7.5f * 2, 120));
    EXPECT_EQ(text[0]->rect.size, Vec2(15, 15));
    EXPECT_FLOAT_EQ(text[0]->width, 15.0f);
    EXPECT_EQ(text[0]->color, engine::Color(0.588f, 1.6f, 2.0f, 1.0f));
    // The euro sign is drawn as '?'; the box's clock is 0, so 'A' shows its forward form.
    EXPECT_EQ(text[1]->text, "?B");
}

TEST_F(UiTest, ChoicesFlickerOnlyOnTheSelectedOne) {
    auto* label = level->add_new_child<engine::Label>("Text");
    auto* box = level->add_new_child<OriginalTextBox>();
    box->text_label = engine::WeakRef<engine::Label>(label);
    box->set_choices("Ask?", {"First", "Two\nlines", "Third"}, 1, "E \xC2\xB7 Esc");
    EXPECT_EQ(label->text(), "Ask?\n\nFirst\nTwo\nlines\nThird\n\nE   Esc");
    EXPECT_FALSE(box->animate_all);
    EXPECT_EQ(box->animated_paragraphs, (std::vector<int>{3, 4}));
    const auto lines = box->layout();
    ASSERT_EQ(lines.size(), 8u);
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].animated, i == 3 || i == 4) << i;

    // A selection out of range flickers nothing.
    box->set_choices("Ask?", {"First"}, 5, "");
    EXPECT_TRUE(box->animated_paragraphs.empty());
}

TEST_F(UiTest, FlickerFollowsTheBoxClockWhileItIsVisible) {
    auto* label = level->add_new_child<engine::Label>("Text");
    auto* box = level->add_new_child<OriginalTextBox>();
    box->text_label = engine::WeakRef<engine::Label>(label);
    label->set_text("A");
    struct Step {
        double delta;
        const char* drawn;
    };
    // 'A' cycles B, C, A with 0.062 s per form; the clock stands while the box is hidden.
    for (const Step& s : {Step{0.0, "B"}, Step{0.07, "C"}, Step{0.06, "A"}, Step{0.06, "B"}}) {
        frames(1, s.delta);
        engine::Canvas canvas({512, 240});
        box->draw(canvas);
        EXPECT_EQ(canvas.commands_of(engine::CanvasCommand::Kind::Text).at(0)->text, s.drawn) << box->clock;
    }
    box->set_visible(false);
    const double held = box->clock;
    frames(3, 0.05);
    EXPECT_DOUBLE_EQ(box->clock, held);
    EXPECT_EQ(OriginalGameFont::animated_glyph(0x20ac, 0.0), uint32_t('?'));
}

TEST_F(UiTest, AMissingFlickerTableLeavesGlyphsStill) {
    std::filesystem::remove(std::filesystem::path(content_.path()) / "assets/ui/pause/source.json");
    engine::LogCapture log;
    EXPECT_EQ(OriginalGameFont::animated_glyph('A', 0.0), uint32_t('A'));
    EXPECT_EQ(OriginalGameFont::animated_glyph('A', 0.1), uint32_t('A'));
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 1);   // read once, warned once
}

TEST_F(UiTest, SubtitlesWrapToTheirAreaAtTheViewScale) {
    EXPECT_EQ(OriginalSubtitleCanvas::columns_for(1280, 2.5f), 29);   // (512 - 64) / 15 = 29.9
    EXPECT_EQ(OriginalSubtitleCanvas::columns_for(10, 1.0f), 1);      // never below one
    auto* root = level->add_new_child<engine::Control>("Root");
    root->set_rect(engine::Rect2(0, 120, 512, 60));
    auto* label = root->add_new_child<engine::Label>("Text");
    label->set_visible(false);
    auto* canvas_node = root->add_new_child<OriginalSubtitleCanvas>();
    canvas_node->text_label = engine::WeakRef<engine::Label>(label);
    label->set_text("A subtitle line that needs two lines");

    // A 1024 x 480 view: scale 2, so the 512-pixel area is 256 units wide: (256 - 64) / 15 = 12 columns.
    engine::Canvas canvas({1024, 480});
    canvas_node->draw(canvas);
    const auto text = canvas.commands_of(engine::CanvasCommand::Kind::Text);
    ASSERT_EQ(text.size(), 4u);   // "A subtitle", "line that", "needs two", "lines"
    // The area is 30 units high: the block of 4 x 17 starts at (30 - 68) / 2 = -19.
    EXPECT_EQ(text[0]->rect.position, Vec2((256 - 15 * 10) / 2.0f, -19));
    EXPECT_EQ(text[0]->transform.xform(Vec2(0)), Vec2(0, 120));
    EXPECT_EQ(text[0]->color, engine::Color(2.0f, 1.7f, 0.44f, 1.0f));
    EXPECT_EQ(text[0]->text, "B subtitle");   // subtitles always flicker
}

TEST_F(UiTest, LabelStylingGivesTheGameFont) {
    engine::Label label("Styled");
    SubtitleStyle::apply(label);
    ASSERT_TRUE(label.font());
    EXPECT_EQ(label.font(), OriginalGameFont::label_font());
    EXPECT_FLOAT_EQ(label.font()->glyph('A').advance, 15.0f);
    EXPECT_EQ(label.font_color(), engine::Color(0.588f, 1.6f, 2.0f, 1.0f));
    EXPECT_EQ(label.outline_size(), 0);
    EXPECT_EQ(label.shadow_color(), engine::Color(0, 0, 0, 0.85f));
    EXPECT_EQ(label.shadow_offset(), Vec2(1, 1));
    EXPECT_EQ(label.texture_filter(), engine::TextureFilter::Nearest);
}

}  // namespace
}  // namespace woolbane
