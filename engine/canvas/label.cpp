// Label: line layout and the shadow, outline and text passes.
#include "engine/canvas/label.h"

#include "engine/canvas/text_wrap.h"

namespace engine {

// Sums the advances that draw_pass later moves its pen by, so wrapping and centring agree with
// what is drawn. Three glyphs of advance 8 give 24, and an empty line gives 0.
float Label::line_width(std::u32string_view line) const {
    const BitmapFont& font = used_font();
    float width = 0.0f;
    for (char32_t c : line) width += font.glyph(uint32_t(c)).advance;
    return width;
}

std::vector<std::u32string> Label::lines(float width) const {
    const std::u32string codes = BitmapFont::decode_utf8(text_);
    // Without autowrap the width plays no part in the layout.
    if (!autowrap_) return TextWrap::paragraphs(codes);
    return TextWrap::wrap(codes, width, [this](std::u32string_view s) { return line_width(s); });
}

void Label::draw_pass(Canvas& canvas, const Rect2& area, Vec2 shift, const Color& color) const {
    const BitmapFont& font = used_font();
    // The shift is left out of the layout, so the shadow, outline and text passes break and align
    // their lines alike.
    const auto block = lines(area.size.x);
    const float line_height = font.line_height();
    float y = area.position.y;
    // A block taller than the area starts above it and overflows evenly: three lines of 16 in a
    // height of 40 move y by -4.
    if (v_align_ == Align::Center) y += 0.5f * (area.size.y - line_height * float(block.size()));
    for (const std::u32string& line : block) {
        float x = area.position.x;
        if (h_align_ == Align::Center) x += 0.5f * (area.size.x - line_width(line));
        for (char32_t c : line) {
            const BitmapFont::Glyph g = font.glyph(uint32_t(c));
            // A glyph with an empty region draws nothing, yet the pen still moves on by its
            // advance below.
            if (g.region.z > 0.0f && g.region.w > 0.0f) {
                const Vec2 size(g.region.z, g.region.w);
                canvas.draw_texture_rect_region(font.texture(), Rect2(Vec2(x, y) + g.offset + shift, size),
                                                Rect2(Vec2(g.region.x, g.region.y), size), color);
            }
            x += g.advance;
        }
        y += line_height;
    }
}

void Label::draw(Canvas& canvas) {
    Control::draw(canvas);
    if (text_.empty()) return;
    const Rect2 area = global_rect(canvas.size());
    canvas.set_texture_filter(filter_);
    // Later passes paint over earlier ones, so the shadow comes first and the text last. With an
    // outline size of 2, the eight outline copies lie 2 pixels away along each axis they shift on.
    if (shadow_color_.a > 0.0f) draw_pass(canvas, area, shadow_offset_, shadow_color_);
    if (outline_size_ > 0) {
        const float o = float(outline_size_);
        for (Vec2 d : {Vec2(-1, -1), Vec2(0, -1), Vec2(1, -1), Vec2(-1, 0), Vec2(1, 0), Vec2(-1, 1), Vec2(0, 1), Vec2(1, 1)})
            draw_pass(canvas, area, d * o, outline_color_);
    }
    draw_pass(canvas, area, Vec2(0.0f), font_color_);
}

}  // namespace engine
