#pragma once
// Label: a text drawn in its rect with a bitmap font: each line left-aligned or centred, the block at
// the top of the rect or centred in it, optionally word-wrapped to the rect's width (TextWrap, by the
// glyphs' advances), in a font colour, with an optional outline and drop shadow. A hidden label draws
// nothing but still holds its text, which other items may draw their own way.
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/control.h"
#include "engine/render/billboard.h"
#include "engine/render/bitmap_font.h"

namespace engine {

class Label : public Control {
public:
    enum class Align { Begin, Center };

    using Control::Control;
    const char* type_name() const override { return "Label"; }

    const std::string& text() const { return text_; }
    void set_text(std::string text) { text_ = std::move(text); }

    // nullptr: the built-in font.
    const std::shared_ptr<BitmapFont>& font() const { return font_; }
    void set_font(std::shared_ptr<BitmapFont> font) { font_ = std::move(font); }
    const Color& font_color() const { return font_color_; }
    void set_font_color(const Color& c) { font_color_ = c; }
    int outline_size() const { return outline_size_; }
    const Color& outline_color() const { return outline_color_; }
    void set_outline(int size, const Color& color) { outline_size_ = size < 0 ? 0 : size; outline_color_ = color; }
    const Color& shadow_color() const { return shadow_color_; }
    Vec2 shadow_offset() const { return shadow_offset_; }
    void set_shadow(const Color& color, Vec2 offset) { shadow_color_ = color; shadow_offset_ = offset; }
    TextureFilter texture_filter() const { return filter_; }
    void set_texture_filter(TextureFilter f) { filter_ = f; }
    Align horizontal_align() const { return h_align_; }
    void set_horizontal_align(Align a) { h_align_ = a; }
    Align vertical_align() const { return v_align_; }
    void set_vertical_align(Align a) { v_align_ = a; }
    bool autowrap() const { return autowrap_; }
    void set_autowrap(bool on) { autowrap_ = on; }

    // The lines the text is drawn in, for a rect `width` pixels wide.
    std::vector<std::u32string> lines(float width) const;
    // The width of a line in pixels: the sum of its glyphs' advances.
    float line_width(std::u32string_view line) const;

    void draw(Canvas& canvas) override;

private:
    const BitmapFont& used_font() const { return font_ ? *font_ : *BitmapFont::builtin(); }
    void draw_pass(Canvas& canvas, const Rect2& area, Vec2 shift, const Color& color) const;

    std::string text_;
    std::shared_ptr<BitmapFont> font_;
    Color font_color_{1.0f};
    int outline_size_ = 0;
    Color outline_color_{0.0f, 0.0f, 0.0f, 1.0f};
    Color shadow_color_{0.0f, 0.0f, 0.0f, 0.0f};
    Vec2 shadow_offset_{1.0f, 1.0f};
    TextureFilter filter_ = TextureFilter::Nearest;
    Align h_align_ = Align::Begin;
    Align v_align_ = Align::Begin;
    bool autowrap_ = false;
};

}  // namespace engine
