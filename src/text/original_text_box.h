#pragma once
// OriginalTextBox: the framed panel of notes, sign posts and the presenters' menus, centred on the
// retro screen: a dark panel in a border cut from the frame strip, and the text of its hidden label
// wrapped at 27 columns and centred line by line. It can also show a question with a list of choices
// whose selected one flickers. It covers the whole screen; its clock runs while it is visible.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas/control.h"
#include "engine/canvas/label.h"

namespace woolbane {

class OriginalTextBox : public engine::Control {
public:
    static constexpr const char* TYPE_NAME = "OriginalTextBox";
    static constexpr const char* FRAME_PATH = "assets/ui/pause/frame.png";

    // Layout on the virtual screen.
    static constexpr engine::Vec2 PANEL_POSITION{46.0f, 46.0f};
    static constexpr engine::Vec2 PANEL_SIZE{416.0f, 144.0f};
    static constexpr engine::Color PANEL_COLOR{0.0f, 0.0f, 0.0f, 7.0f / 15.0f};
    static constexpr engine::Vec2 FRAME_ORIGIN{38.0f, 38.0f};   // the top side's top-left corner
    static constexpr float FRAME_LENGTH = 432.0f;               // top and bottom sides
    static constexpr float FRAME_SIDE_LENGTH = 160.0f;          // left and right sides
    static constexpr float FRAME_THICKNESS = 8.0f;
    static constexpr float FRAME_BOTTOM = 198.0f;               // the bottom side's outer edge
    static constexpr float FRAME_RIGHT = 470.0f;                // the right side's outer edge
    static constexpr int COLUMNS = 27;
    static constexpr float TEXT_TOP = 50.0f;
    static constexpr float TEXT_HEIGHT = 140.0f;
    static constexpr float TEXT_CENTRE_X = 256.0f;
    static constexpr const char* FOOTER_SEPARATOR = " \u00b7 ";   // space, middle dot, space
    static constexpr const char* FOOTER_SPACING = "   ";

    explicit OriginalTextBox(std::string name = "TextBox");
    const char* type_name() const override { return TYPE_NAME; }

    // The value split into paragraphs at line breaks and each paragraph's words laid into lines of at
    // most `columns` characters (engine::TextWrap); an empty paragraph gives an empty line and a word
    // longer than the columns stands alone.
    static std::vector<std::string> wrap_text(std::string_view value, int columns);

    // The question, a blank line, one paragraph per choice (the selected one flickering), a blank
    // line and the footer with each " · " widened to three spaces, written into `text_label`.
    void set_choices(const std::string& question, const std::vector<std::string>& choices, int selected,
                     const std::string& footer);

    // A line as drawn: its characters and whether it flickers.
    struct Line {
        std::u32string codes;
        bool animated = false;
    };
    // The lines of `text_label`'s text, each paragraph wrapped at COLUMNS.
    std::vector<Line> layout() const;

    // The hidden label whose text the box draws (set by the owner; empty draws no text).
    engine::WeakRef<engine::Label> text_label;
    bool animate_all = true;
    std::vector<int> animated_paragraphs;
    double clock = 0.0;

    void draw(engine::Canvas& canvas) override;

protected:
    void on_enter_tree() override;
    void process(double delta) override;

private:
    void draw_frame(engine::Canvas& canvas, const engine::Transform2D& screen) const;

    std::shared_ptr<engine::ImageTexture> frame_;
    bool frame_loaded_ = false;
};

}  // namespace woolbane
