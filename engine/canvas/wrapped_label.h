#pragma once
// WrappedLabel: a text in the screen's TrueType font, each line centred or left-aligned, word-wrapped
// at its width by TextWrap when wrapping is on (else broken only at line breaks and as wide as its
// longest line).
#include <string>
#include <vector>

#include "engine/canvas/widget.h"

namespace engine {

class WrappedLabel : public Widget {
public:
    static constexpr float DEFAULT_FONT_SIZE = 20.0f;

    enum class Align { Begin, Center };

    explicit WrappedLabel(std::string name = "WrappedLabel", std::string text = "")
        : Widget(std::move(name)), text_(std::move(text)) {}
    const char* type_name() const override { return "WrappedLabel"; }

    const std::string& text() const { return text_; }
    void set_text(std::string text);
    float font_size() const { return font_size_; }
    void set_font_size(float size);
    const Color& color() const { return color_; }
    void set_color(const Color& color) { color_ = color; }
    Align align() const { return align_; }
    void set_align(Align align) { align_ = align; }
    bool wraps() const { return wraps_; }
    void set_wraps(bool on);

    // The lines the text takes at a width (every line break kept; wrapped when wrapping is on).
    std::vector<std::u32string> lines(float width) const;
    // The lines as last placed.
    std::vector<std::u32string> placed_lines() const { return lines(rect().size.x); }

    Vec2 needed_size(float width) const override;
    void draw(Canvas& canvas) override;

private:
    float line_height() const;

    std::string text_;
    float font_size_ = DEFAULT_FONT_SIZE;
    Color color_{1.0f};
    Align align_ = Align::Center;
    bool wraps_ = false;
    // The last wrap, kept while the text, size and width stay the same.
    mutable float cached_width_ = -1.0f;
    mutable std::vector<std::u32string> cached_lines_;
};

}  // namespace engine
