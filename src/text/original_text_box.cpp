// OriginalTextBox: the panel, its border, the wrapped lines and the choices.
#include "text/original_text_box.h"

#include <algorithm>

#include "engine/canvas/retro_screen.h"
#include "engine/canvas/text_wrap.h"
#include "engine/render/texture_cache.h"
#include "text/original_game_font.h"

namespace woolbane {

using engine::Rect2;
using engine::Transform2D;
using engine::Vec2;

// Draws a framed panel with wrapped, centred lines in virtual screen coordinates. set_choices()
// writes question, choices and footer into the linked label and records which paragraphs flicker.
// layout() later splits that label's text again and matches the paragraphs by number, and draw()
// animates the marked lines with the clock. Text set on the label by other means leaves the
// recorded numbers as they were.
OriginalTextBox::OriginalTextBox(std::string name) : engine::Control(std::move(name)) { set_fill_parent(true); }

std::vector<std::string> OriginalTextBox::wrap_text(std::string_view value, int columns) {
    // The limit is applied before the conversion, as a negative int would become a huge size_t.
    return engine::TextWrap::wrap_columns(value, size_t(std::max(columns, 1)));
}

void OriginalTextBox::set_choices(const std::string& question, const std::vector<std::string>& choices, int selected,
                                  const std::string& footer) {
    animate_all = false;
    animated_paragraphs.clear();
    std::string text = question + "\n\n";
    for (size_t i = 0; i < choices.size(); ++i) {
        // The line breaks written so far give the number of the paragraph where this choice
        // starts. After a one-line question the first choice is paragraph 2 and, if it has no
        // break itself, the second is 3.
        const int paragraph = int(std::count(text.begin(), text.end(), '\n'));
        // An index that matches no choice, such as -1, leaves every paragraph still.
        if (int(i) == selected) {
            const int breaks = int(std::count(choices[i].begin(), choices[i].end(), '\n'));
            // A choice with line breaks inside covers several paragraphs, and all of them must
            // flicker.
            for (int k = 0; k <= breaks; ++k) animated_paragraphs.push_back(paragraph + k);
        }
        text += choices[i] + "\n";
    }
    std::string spaced = footer;
    const std::string separator = FOOTER_SEPARATOR;
    for (size_t at = spaced.find(separator); at != std::string::npos; at = spaced.find(separator, at + 3))
        spaced.replace(at, separator.size(), FOOTER_SPACING);
    text += "\n" + spaced;
    if (engine::Label* label = text_label.get()) label->set_text(std::move(text));
}

std::vector<OriginalTextBox::Line> OriginalTextBox::layout() const {
    std::vector<Line> lines;
    const engine::Label* label = text_label.get();
    if (!label) return lines;
    const auto paragraphs = engine::TextWrap::paragraphs(engine::BitmapFont::decode_utf8(label->text()));
    for (size_t p = 0; p < paragraphs.size(); ++p) {
        // The flag is found once per paragraph and given to each of its wrapped lines, so a long
        // choice flickers as a whole.
        const bool animated = animate_all || std::find(animated_paragraphs.begin(), animated_paragraphs.end(),
                                                       int(p)) != animated_paragraphs.end();
        for (std::u32string& codes : engine::TextWrap::wrap_columns(paragraphs[p], size_t(COLUMNS)))
            lines.push_back(Line{std::move(codes), animated});
    }
    return lines;
}

void OriginalTextBox::on_enter_tree() {
    engine::Control::on_enter_tree();
    // A flag is tested instead of the texture, so a failed load is not tried again when the box
    // re-enters the tree.
    if (!frame_loaded_) {
        frame_loaded_ = true;
        frame_ = engine::TextureCache::load(FRAME_PATH);
    }
}

void OriginalTextBox::process(double delta) {
    if (is_visible_in_tree()) clock += delta;
}

void OriginalTextBox::draw_frame(engine::Canvas& canvas, const Transform2D& screen) const {
    if (!frame_) return;
    // The source is limited to the texture's real size while the target keeps the full frame size,
    // so a smaller image is stretched to fit.
    const Vec2 strip(std::min(FRAME_LENGTH, float(frame_->width())), std::min(FRAME_THICKNESS, float(frame_->height())));
    const Rect2 along(Vec2(0.0f), Vec2(FRAME_LENGTH, FRAME_THICKNESS));
    canvas.set_transform(screen);
    canvas.draw_texture_rect_region(frame_, Rect2(FRAME_ORIGIN, along.size), Rect2(Vec2(0.0f), strip));
    // The bottom side: the strip mirrored, its outer edge on FRAME_BOTTOM.
    canvas.draw_texture_rect_region(frame_, Rect2(Vec2(FRAME_ORIGIN.x, FRAME_BOTTOM - FRAME_THICKNESS), along.size),
                                    Rect2(Vec2(0.0f), strip), engine::Color(1.0f), false, true);
    // The sides: the strip's first 160 pixels turned a quarter turn, their outer edge outward. Local x
    // runs along the strip, local y across it from its outer edge.
    const Vec2 side_source(std::min(FRAME_SIDE_LENGTH, strip.x), strip.y);
    const Rect2 side(Vec2(0.0f), Vec2(FRAME_SIDE_LENGTH, FRAME_THICKNESS));
    // Local (160, 0) lands 160 units above FRAME_BOTTOM on the left edge, and growing local y
    // moves right, into the panel.
    const Transform2D left(Vec2(0, -1), Vec2(1, 0), Vec2(FRAME_ORIGIN.x, FRAME_BOTTOM));   // anticlockwise, upward
    const Transform2D right(Vec2(0, 1), Vec2(-1, 0), Vec2(FRAME_RIGHT, FRAME_ORIGIN.y));   // clockwise, downward
    for (const Transform2D& turn : {left, right}) {
        canvas.set_transform(screen * turn);
        canvas.draw_texture_rect_region(frame_, side, Rect2(Vec2(0.0f), side_source));
    }
    // Undoes the quarter turn, because draw() goes on to place the text in screen coordinates.
    canvas.set_transform(screen);
}

void OriginalTextBox::draw(engine::Canvas& canvas) {
    const Transform2D base = canvas.transform();
    const Transform2D screen = base * engine::RetroScreen::transform(canvas.size());
    canvas.set_texture_filter(engine::TextureFilter::Linear);
    canvas.set_transform(screen);
    // Panel, frame and text are drawn in this order, each over the one before.
    canvas.draw_rect(Rect2(PANEL_POSITION, PANEL_SIZE), PANEL_COLOR);
    draw_frame(canvas, screen);

    const std::vector<Line> lines = layout();
    const auto& metrics = engine::RetroScreen::TEXT;
    const engine::Color tint = engine::RetroScreen::tint(OriginalGameFont::COLOR);
    const engine::BitmapFont& atlas = *OriginalGameFont::atlas();
    // Centres the block of lines in the text area; a block taller than TEXT_HEIGHT starts above
    // TEXT_TOP and runs over equally at both ends.
    float y = TEXT_TOP + 0.5f * (TEXT_HEIGHT - metrics.line_height * float(lines.size()));
    for (const Line& line : lines) {
        std::u32string codes = line.codes;
        for (char32_t& c : codes) {
            c = char32_t(line.animated ? OriginalGameFont::animated_glyph(uint32_t(c), clock)
                                       : engine::BitmapFont::drawn_code(uint32_t(c)));
        }
        const float x = engine::RetroScreen::centred_start(TEXT_CENTRE_X, codes.size(), metrics.advance);
        engine::RetroScreen::draw_line(canvas, atlas, Vec2(x, y), codes, tint, metrics);
        y += metrics.line_height;
    }
    // Gives the canvas back with the transform it came with, so that later drawing is not scaled
    // by this box.
    canvas.set_transform(base);
}

}  // namespace woolbane
