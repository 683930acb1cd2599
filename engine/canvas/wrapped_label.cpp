// WrappedLabel: measuring, wrapping and drawing its lines.
#include "engine/canvas/wrapped_label.h"

#include <algorithm>
#include <limits>

#include "engine/canvas/font_text.h"
#include "engine/canvas/text_wrap.h"
#include "engine/render/bitmap_font.h"
#include "engine/render/truetype_font.h"

namespace engine {

// Wraps the text on demand and keeps the result for one width, so measuring and drawing at the
// same width share the work. The setters for text, font size and wrapping mark the cache stale
// with width -1. Colour and alignment do not affect the line breaks and leave it alone.
void WrappedLabel::set_text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    cached_width_ = -1.0f;
}

void WrappedLabel::set_font_size(float size) {
    font_size_ = size;
    cached_width_ = -1.0f;
}

void WrappedLabel::set_wraps(bool on) {
    wraps_ = on;
    cached_width_ = -1.0f;
}

std::vector<std::u32string> WrappedLabel::lines(float width) const {
    const TrueTypeFont* f = font();
    // Without a font nothing can be measured, so the text comes back as one unsplit line and is
    // not cached.
    if (!f) return {BitmapFont::decode_utf8(text_)};
    if (width != cached_width_) {
        // No line exceeds an infinite width, so only line breaks split the text.
        const float wrap_width = wraps_ ? width : std::numeric_limits<float>::infinity();
        cached_lines_ = TextWrap::wrap(BitmapFont::decode_utf8(text_), wrap_width,
                                       [&](std::u32string_view s) { return f->line_width(s, font_size_); });
        cached_width_ = width;
    }
    return cached_lines_;
}

float WrappedLabel::line_height() const {
    const TrueTypeFont* f = font();
    return f ? f->metrics(font_size_).line_height : font_size_;
}

Vec2 WrappedLabel::needed_size(float width) const {
    const std::vector<std::u32string> shown = lines(width);
    float widest = 0.0f;
    if (const TrueTypeFont* f = font())
        for (const std::u32string& line : shown) widest = std::max(widest, f->line_width(line, font_size_));
    // A wrapping label claims the full offered width, even if its lines are shorter.
    const Vec2 size(wraps_ ? width : widest, float(shown.size()) * line_height());
    return glm::max(size, min_size());
}

void WrappedLabel::draw(Canvas& canvas) {
    TrueTypeFont* f = font();
    if (!f) return;
    const Rect2& area = rect();
    float y = area.position.y;
    for (const std::u32string& line : lines(area.size.x)) {
        const float x = align_ == Align::Center ? area.position.x + 0.5f * (area.size.x - f->line_width(line, font_size_))
                                                : area.position.x;
        FontText::draw_line(canvas, *f, Vec2(x, y), line, font_size_, color_);
        y += line_height();
    }
}

}  // namespace engine
