#pragma once
// WidgetScreen: the root of a plain interface screen. It lays its widgets out over the window every
// frame, lends them its font, and routes input to its buttons:
//   - a tap or a left click acts on the button it started and ended on (the topmost usable one);
//   - Enter or Space acts on the focused button; Tab, Shift+Tab and the arrow keys move the focus
//     over the usable buttons in tree order, wrapping around;
//   - a modal screen also consumes every other event while it is shown, so nothing behind it sees
//     them; a plain one consumes only what it used.
// Keys are matched by their physical position; automatic repeats are ignored.
#include <memory>
#include <vector>

#include "engine/canvas/button.h"
#include "engine/canvas/widget.h"

namespace engine {

class InputEvent;

class WidgetScreen : public Widget {
public:
    using Widget::Widget;
    const char* type_name() const override { return "WidgetScreen"; }

    TrueTypeFont* screen_font() const { return font_.get(); }
    void set_screen_font(std::shared_ptr<TrueTypeFont> font) { font_ = std::move(font); }
    bool modal() const { return modal_; }
    void set_modal(bool on) { modal_ = on; }

    Button* focused() const { return focus_.get(); }
    void focus(Button* button) { focus_ = button; }

    // Places every widget for a window of this size (done in each frame's update; tests may call it
    // directly).
    void layout(Vec2 window_size);
    // The usable buttons below the screen, in tree order.
    std::vector<Button*> buttons() const;
    // The topmost usable button under a window point, or nullptr.
    Button* button_at(Vec2 point) const;

    void draw(Canvas& canvas) override;

protected:
    void process(double delta) override;
    void on_input(InputEvent& event) override;

private:
    // Returns whether the event was used.
    bool pointer(bool pressed, Vec2 position);
    bool key(const InputEvent& event);
    void move_focus(int step);
    void consume(InputEvent& event);

    std::shared_ptr<TrueTypeFont> font_;
    bool modal_ = false;
    Vec2 laid_out_for_{-1.0f};   // the window size of the last layout
    WeakRef<Button> focus_;
    WeakRef<Button> armed_;     // the button a tap or click started on
    WeakRef<Button> hovered_;
};

}  // namespace engine
