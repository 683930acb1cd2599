// Plain widgets: the column's and row's layout, the wrapped label's lines, and the screen's routing of
// taps, clicks and keys to its buttons.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/canvas/button.h"
#include "engine/canvas/color_rect.h"
#include "engine/canvas/column_box.h"
#include "engine/canvas/row_box.h"
#include "engine/canvas/widget_screen.h"
#include "engine/canvas/wrapped_label.h"
#include "engine/input/input.h"
#include "engine/render/truetype_font.h"
#include "engine/scene/scene_tree.h"
#include "support/test_paths.h"

using namespace engine;

namespace {

// The lambda runs on the first call only, and later calls share the same font. Binary mode keeps
// the file's bytes unaltered on platforms that translate line endings.
std::shared_ptr<TrueTypeFont> font() {
    static const std::shared_ptr<TrueTypeFont> loaded = [] {
        std::ifstream in(testing_support::source_dir() + "/assets/fonts/DejaVuSans.ttf", std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return TrueTypeFont::from_bytes(bytes.str(), "DejaVuSans.ttf");
    }();
    return loaded;
}

// A screen in a tree of its own, with a panel and a column on it.
class WidgetTest : public ::testing::Test {
protected:
    // Builds Screen, Panel and Column before each test. Tests that check rectangles or click on
    // buttons add their widgets first and then call layout themselves, since positions are not
    // known until then.
    void SetUp() override {
        screen = tree.root()->add_new_child<WidgetScreen>("Screen");
        screen->set_screen_font(font());
        column = screen->add_new_child<ColorRect>("Panel")->add_new_child<ColumnBox>("Column");
    }
    // Inside the lambda, pressed is the fixture's list, not the button's signal of the same name.
    // The name is captured by value because the callback outlives this call.
    Button* add_button(Node* parent, const std::string& name) {
        auto* button = parent->add_new_child<Button>(name, name);
        button->pressed.connect([this, name] { pressed.push_back(name); });
        return button;
    }
    void send(InputEvent&& event) { tree.service<Input>().parse_input_event(event); }
    // Press and release have separate positions so that a test can drag from one place to another.
    void click(Vec2 down, Vec2 up) {
        send(InputEventMouseButton(MouseButton::Left, true, down));
        send(InputEventMouseButton(MouseButton::Left, false, up));
    }
    // Sends two events, a press and a release, which matters to tests that count events. Shift is
    // set on the press only.
    void key(Key k, bool shift = false) {
        InputEventKey press(k, true);
        press.modifiers.shift = shift;
        send(std::move(press));
        send(InputEventKey(k, false));
    }

    SceneTree tree;
    WidgetScreen* screen = nullptr;
    ColumnBox* column = nullptr;
    // Names of the buttons that acted, in order, so tests can check the sequence as well as the
    // number.
    std::vector<std::string> pressed;
};

TEST_F(WidgetTest, AColumnIsCentredAtItsWidthRuleAndHiddenChildrenTakeNoRoom) {
    column->spacing = 10.0f;
    column->margin = 24.0f;
    column->max_width = 680.0f;
    auto* top = column->add_new_child<ColorRect>("Top");
    top->set_min_size(Vec2(0, 40));
    auto* hidden = column->add_new_child<ColorRect>("Hidden");
    // Large enough to upset the expected height if it were counted. The gap next to it must vanish
    // too: the total is 40 + 10 + 20, with one spacing.
    hidden->set_min_size(Vec2(0, 500));
    hidden->set_visible(false);
    auto* narrow = column->add_new_child<ColorRect>("Narrow");
    narrow->set_min_size(Vec2(100, 20));
    // Keeps its own 100 instead of being stretched like Top, and is centred in the column.
    narrow->set_fills_width(false);

    struct Case {
        Vec2 window;
        float width;   // min(680, window width - 48)
    };
    // 1280 - 48 is 1232, so the maximum of 680 applies; 600 - 48 is 552, so the margins decide.
    for (const Case& c : {Case{{1280, 720}, 680}, Case{{600, 400}, 552}}) {
        screen->layout(c.window);
        SCOPED_TRACE(c.window.x);
        EXPECT_FLOAT_EQ(column->rect().size.x, c.width);
        EXPECT_FLOAT_EQ(column->rect().size.y, 40 + 10 + 20);
        EXPECT_FLOAT_EQ(column->rect().center().x, c.window.x / 2);
        EXPECT_FLOAT_EQ(column->rect().center().y, c.window.y / 2);
        EXPECT_EQ(top->rect(), Rect2(column->rect().position, Vec2(c.width, 40)));
        // The 50 is Top's height of 40 plus one spacing of 10.
        EXPECT_EQ(narrow->rect(), Rect2(column->rect().position + Vec2((c.width - 100) / 2, 50), Vec2(100, 20)));
    }

    // A column that fits its content is as wide as its widest child; a minimum width holds it wider.
    column->fit_content = true;
    screen->layout(Vec2(1280, 720));
    EXPECT_FLOAT_EQ(column->rect().size.x, 100.0f);
    column->min_width = 600.0f;
    screen->layout(Vec2(1280, 720));
    EXPECT_FLOAT_EQ(column->rect().size.x, 600.0f);
}

TEST_F(WidgetTest, ARowCentresItsButtonsAtTheirMinimumSizes) {
    auto* row = column->add_new_child<RowBox>("Row");
    row->spacing = 20.0f;
    // Without filling, the row is as wide as its content, 150 + 20 + 150 = 320, and so is centred
    // from x 480 to 800.
    row->set_fills_width(false);
    Button* a = add_button(row, "Aceptar");
    Button* b = add_button(row, "Rechazar");
    for (Button* button : {a, b}) button->set_min_size(Vec2(150, 56));
    screen->layout(Vec2(1280, 720));
    EXPECT_EQ(a->rect().size, Vec2(150, 56));   // the texts are narrower than the minimum
    EXPECT_FLOAT_EQ(b->rect().position.x - a->rect().end().x, 20.0f);
    EXPECT_FLOAT_EQ(0.5f * (a->rect().position.x + b->rect().end().x), 640.0f);
}

TEST_F(WidgetTest, ALabelWrapsAtItsWidthByTheFontsMeasureAndOtherwiseOnlyAtLineBreaks) {
    auto* label = column->add_new_child<WrappedLabel>("Label");
    label->set_wraps(true);
    label->set_font_size(20.0f);
    const float width = 300.0f;
    // Puts a bar between lines, so an empty line in the middle shows up as two bars in a row.
    const auto joined = [](const std::vector<std::u32string>& lines) {
        std::u32string all;
        for (const auto& l : lines) all += (all.empty() ? U"" : U"|") + l;
        return all;
    };
    label->set_text("Help improve the game? If you agree, each launch sends your platform and game version.");
    std::vector<std::u32string> lines = label->lines(width);
    // Makes sure the text really wrapped; otherwise the checks on the breaks would prove nothing.
    ASSERT_GT(lines.size(), 1u);
    std::u32string rejoined;
    for (const auto& line : lines) {
        EXPECT_LE(font()->line_width(line, 20.0f), width) << std::string(line.begin(), line.end());
        // The empty test comes first because front and back must not be called on an empty string.
        EXPECT_FALSE(line.empty() || line.front() == U' ' || line.back() == U' ');
        rejoined += (rejoined.empty() ? U"" : U" ") + line;
    }
    // Joining with single spaces gives the text back, so each break replaced exactly one space and
    // no word was lost or split.
    EXPECT_EQ(rejoined, U"Help improve the game? If you agree, each launch sends your platform and game version.");
    label->set_text("short\n\nsupercalifragilisticexpialidocious-and-then-some more");
    // The long word is wider than 120 but stays whole on a line of its own, and its hyphens are
    // not used as break points. The empty line between the two breaks is kept.
    EXPECT_EQ(joined(label->lines(120.0f)), U"short||supercalifragilisticexpialidocious-and-then-some|more");
    // Without wrapping only the line breaks count, and the label is as wide as its longest line.
    label->set_wraps(false);
    EXPECT_EQ(label->lines(120.0f).size(), 3u);
    EXPECT_GT(label->needed_size(120.0f).x, 120.0f);
    label->set_text("");
    // Empty text still gives one empty line, not an empty list.
    EXPECT_EQ(label->lines(120.0f), std::vector<std::u32string>{U""});
}

TEST_F(WidgetTest, TapsAndClicksActOnTheButtonTheyStartAndEndOn) {
    Button* play = add_button(column, "Play");
    Button* other = add_button(column, "Other");
    screen->layout(Vec2(1280, 720));
    const Vec2 on_play = play->rect().center(), on_other = other->rect().center(), nowhere(5, 5);

    // Of these three clicks only the first counts, because press and release must both fall on the
    // same button.
    click(on_play, on_play);
    click(on_play, on_other);   // dragged off: nothing
    click(nowhere, on_play);    // started outside: nothing
    send(InputEventScreenTouch(0, true, on_other));
    send(InputEventScreenTouch(0, false, on_other));
    EXPECT_EQ(pressed, (std::vector<std::string>{"Play", "Other"}));
    EXPECT_EQ(screen->focused(), other);   // a tap also gives the focus

    pressed.clear();
    play->set_disabled(true);
    other->set_visible(false);
    screen->layout(Vec2(1280, 720));
    click(on_play, on_play);
    click(other->rect().center(), other->rect().center());
    EXPECT_TRUE(pressed.empty());
    // Pressing a disabled button from code is refused as well, and the return value says so.
    EXPECT_FALSE(play->press());
}

TEST_F(WidgetTest, TheKeyboardMovesTheFocusOverUsableButtonsAndActsOnTheFocusedOne) {
    Button* a = add_button(column, "A");
    Button* b = add_button(column, "B");
    Button* c = add_button(column, "C");
    b->set_disabled(true);
    // Gives the moves below a known start. Focus runs in the order in which the buttons were
    // added, A, B, C, and wraps at both ends.
    a->grab_focus();
    key(Key::Tab);
    EXPECT_EQ(screen->focused(), c);   // B is skipped
    key(Key::Down);
    EXPECT_EQ(screen->focused(), a);   // around the end
    key(Key::Tab, true);
    EXPECT_EQ(screen->focused(), c);
    key(Key::Enter);
    // Left steps back from C over the disabled B to A, so Space acts on A and the list reads C, A.
    key(Key::Left);
    key(Key::Space);
    EXPECT_EQ(pressed, (std::vector<std::string>{"C", "A"}));
    // Automatic repeats do nothing.
    send(InputEventKey(Key::Enter, true, true));
    EXPECT_EQ(pressed.size(), 2u);
}

TEST_F(WidgetTest, AModalScreenConsumesEveryEventAPlainOneOnlyWhatItUses) {
    add_button(column, "A")->grab_focus();
    // Counts the events that get past the screen and leaves them unconsumed. The inherited
    // constructors let add_new_child create it with just a name.
    struct Seen : Node {
        using Node::Node;
        int events = 0;
        void on_unhandled_input(InputEvent&) override { ++events; }
    };
    auto* behind = tree.root()->add_new_child<Seen>("Behind");
    tree.root()->move_child(behind, 0);   // reached after the screen
    key(Key::H);
    key(Key::Enter);
    // The Enter press is missing from the count because the focused button used it.
    EXPECT_EQ(behind->events, 3);   // H's press and release, Enter's release
    screen->set_modal(true);
    key(Key::H);
    // Mouse motion is held back too, so a modal screen blocks more than keys.
    send(InputEventMouseMotion(Vec2(1, 1), Vec2(3, 3)));
    EXPECT_EQ(behind->events, 3);
    screen->set_visible(false);
    key(Key::H);
    // The screen is still modal here, but being hidden overrides that: both events of H pass, 3 +
    // 2 = 5.
    EXPECT_EQ(behind->events, 5);   // a hidden screen takes nothing
    EXPECT_EQ(pressed, std::vector<std::string>{"A"});
}

}  // namespace
