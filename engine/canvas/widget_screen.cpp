// WidgetScreen: layout over the window, pointer and keyboard routing to its buttons.
#include "engine/canvas/widget_screen.h"

#include "engine/canvas/button.h"
#include "engine/input/input_event.h"
#include "engine/render/render_service.h"
#include "engine/scene/scene_tree.h"

namespace engine {

namespace {
// Gathers the usable buttons by a depth-first walk each time they are needed, so hit tests and
// focus moves see the current tree. Pointer events find a button by position, keys act on the
// focused one, and on_input consumes the event if it was used or the screen is modal. Hover, focus
// and the armed button are weak references, so a deleted button reads as null.
void collect_buttons(const Node& node, std::vector<Button*>& out) {
    for (const auto& child : node.children()) {
        if (auto* button = dynamic_cast<Button*>(child.get()); button && button->usable()) out.push_back(button);
        // Goes on below a button that is not usable, too.
        collect_buttons(*child, out);
    }
}
}  // namespace

void WidgetScreen::layout(Vec2 window_size) {
    place(Rect2(Vec2(0.0f), window_size));
    laid_out_for_ = window_size;
}

std::vector<Button*> WidgetScreen::buttons() const {
    std::vector<Button*> found;
    collect_buttons(*this, found);
    return found;
}

Button* WidgetScreen::button_at(Vec2 point) const {
    const std::vector<Button*> all = buttons();
    // Searched backwards, so where buttons overlap the one later in tree order wins.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->rect().has_point(point)) return *it;
    return nullptr;
}

void WidgetScreen::process(double) {
    if (SceneTree* t = tree()) layout(Vec2(t->service<RenderService>().window_size()));
}

// Laid out already this frame, unless the screen was made after its update ran or the window
// changed size since.
void WidgetScreen::draw(Canvas& canvas) {
    // The stored size starts at -1, which matches no real canvas, so a screen that was never laid
    // out is placed here.
    if (laid_out_for_ != canvas.size()) layout(canvas.size());
}

void WidgetScreen::consume(InputEvent& event) {
    event.accept();
    if (SceneTree* t = tree()) t->set_input_as_handled();
}

void WidgetScreen::on_input(InputEvent& event) {
    // A hidden screen lets everything through, even when modal.
    if (!is_visible_in_tree()) return;
    bool used = false;
    if (auto* click = dynamic_cast<InputEventMouseButton*>(&event)) {
        if (click->button == MouseButton::Left) used = pointer(click->pressed, click->position);
    } else if (auto* touch = dynamic_cast<InputEventScreenTouch*>(&event)) {
        used = pointer(touch->pressed, touch->position);
    } else if (auto* motion = dynamic_cast<InputEventMouseMotion*>(&event)) {
        Button* over = button_at(motion->position);
        // The old button loses its hover only when the pointer has left it, so moving within one
        // button does not switch it off and on.
        if (Button* before = hovered_.get(); before && before != over) before->set_hovered(false);
        if (over) over->set_hovered(true);
        hovered_ = over;
    } else if (event.type() == InputEventType::Key) {
        used = key(event);
    }
    if (used || modal_) consume(event);
}

bool WidgetScreen::pointer(bool pressed, Vec2 position) {
    Button* under = button_at(position);
    if (pressed) {
        // Also overwritten when the press hits no button, which drops an earlier armed one.
        armed_ = under;
        if (under) focus(under);
        return under != nullptr;
    }
    Button* armed = armed_.get();
    // Cleared before press() runs, so each release ends the gesture whatever the outcome.
    armed_.reset();
    // Sliding off before release cancels. So does the button becoming unusable, since button_at()
    // no longer finds it.
    return armed && armed == under && armed->press();
}

bool WidgetScreen::key(const InputEvent& event) {
    // The cast relies on on_input() having checked the event type.
    const auto& key_event = static_cast<const InputEventKey&>(event);
    if (!key_event.pressed || key_event.echo) return false;
    switch (key_event.key_or_physical()) {
        case Key::Enter:
        case Key::KpEnter:
        case Key::Space: {
            Button* target = focused();
            return target && target->press();
        }
        case Key::Tab:
            move_focus(key_event.modifiers.shift ? -1 : 1);
            return true;
        case Key::Left:
        case Key::Up:
            move_focus(-1);
            return true;
        case Key::Right:
        case Key::Down:
            move_focus(1);
            return true;
        default:
            return false;
    }
}

void WidgetScreen::move_focus(int step) {
    const std::vector<Button*> all = buttons();
    // With no buttons the focus stays as it is, yet key() still reports the event as used.
    if (all.empty()) return;
    int at = -1;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == focused()) at = int(i);
    const int count = int(all.size());
    // Adding count before the second remainder keeps the index from going negative: of 3 buttons,
    // stepping -1 from 0 gives 2. If the focused button is not in the list, forward starts at the
    // first and backward at the last.
    const int next = at < 0 ? (step > 0 ? 0 : count - 1) : ((at + step) % count + count) % count;
    focus(all[size_t(next)]);
}

}  // namespace engine
