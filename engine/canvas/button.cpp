// Button: size, focus and drawing.
#include "engine/canvas/button.h"

#include <algorithm>

#include "engine/canvas/font_text.h"
#include "engine/canvas/widget_screen.h"
#include "engine/render/bitmap_font.h"
#include "engine/render/truetype_font.h"

namespace engine {

bool Button::has_focus() const {
    const WidgetScreen* s = screen();
    return s && s->focused() == this;
}

void Button::grab_focus() {
    if (WidgetScreen* s = screen()) s->focus(this);
}

bool Button::press() {
    if (!usable()) return false;
    pressed.emit();
    return true;
}

// `width` is not used, as the text stays on one line. Without a font the text counts as 0 wide and
// one font size high, so at size 20 the padding makes it 48 by 40, unless the minimum size is
// larger.
Vec2 Button::needed_size(float width) const {
    Vec2 text_size(0.0f, font_size_);
    if (const TrueTypeFont* f = font())
        text_size = Vec2(f->line_width(BitmapFont::decode_utf8(text_), font_size_), f->metrics(font_size_).line_height);
    return glm::max(text_size + 2.0f * Vec2(PADDING_X, PADDING_Y), min_size());
}

// Disabled wins over hovered and also hides the focus ring. The text is centred by the same
// measure that needed_size uses; without a font only the plate is drawn.
void Button::draw(Canvas& canvas) {
    const Rect2& area = rect();
    const Color plate = disabled_ ? PLATE_DISABLED : hovered_ ? PLATE_HOVERED : PLATE;
    if (has_focus() && !disabled_) canvas.draw_bordered_rect(area, plate, FOCUS_RING, FOCUS_BORDER, CORNER_RADIUS);
    else canvas.draw_rounded_rect(area, plate, CORNER_RADIUS);
    TrueTypeFont* f = font();
    if (!f) return;
    const std::u32string line = BitmapFont::decode_utf8(text_);
    const Vec2 text_size(f->line_width(line, font_size_), f->metrics(font_size_).line_height);
    FontText::draw_line(canvas, *f, area.center() - 0.5f * text_size, line, font_size_, disabled_ ? TEXT_DISABLED : TEXT);
}

}  // namespace engine
