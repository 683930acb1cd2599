// TouchLayout: the safe rectangle, the unit and the button table.
#include "touch/touch_layout.h"

#include <algorithm>

#include "engine/platform/platform.h"

namespace woolbane {

using engine::Key;
using engine::Rect2;
using engine::Vec2;

// Maps the platform's safe area from screen units into the drawing area: on a screen 2400 wide
// drawn 1200 wide, a left inset of 100 becomes 50.
Rect2 TouchLayout::safe_rect(Vec2 drawing_size) {
    const Rect2 whole(Vec2(0.0f), drawing_size);
    if (!engine::Platform::is_mobile()) return whole;
    const engine::ScreenRect area = engine::Platform::safe_area();
    const engine::ScreenRect screen = engine::Platform::screen();
    // An empty area or screen falls back to the whole drawing area, which also keeps a zero screen
    // size out of the division below.
    if (area.width <= 0 || area.height <= 0 || screen.width <= 0 || screen.height <= 0) return whole;
    const Vec2 scale = drawing_size / Vec2(float(screen.width), float(screen.height));
    return Rect2(Vec2(float(area.x), float(area.y)) * scale, Vec2(float(area.width), float(area.height)) * scale);
}

// The smaller ratio lets the whole design fit: a 2400 x 1080 rectangle gives min(1.875, 1.5) =
// 1.5, and the spare width opens up between the left and right groups.
float TouchLayout::unit_for(const Rect2& safe) {
    return std::min(safe.size.x / DESIGN_WIDTH, safe.size.y / DESIGN_HEIGHT);
}

void TouchLayout::rebuild(Vec2 drawing_size, const Presence& presence) {
    safe_ = safe_rect(drawing_size);
    unit_ = unit_for(safe_);
    const float u = unit_;
    const float left = safe_.position.x, top = safe_.position.y;
    const float right = safe_.end().x, bottom = safe_.end().y;
    const float centre_x = safe_.center().x;
    // Emptying the table invalidates the pointers that hit() and button() handed out earlier, so
    // none may be kept across a rebuild.
    buttons_.clear();
    auto add = [&](const char* name, float x, float y, Key key) { buttons_.push_back({name, Vec2(x, y), key}); };
    // Table order is hit order.
    add(PAUSE, right - 52 * u, top + 50 * u, Key::Escape);
    // Two centres more than 94 u apart, twice the hit radius, cannot both be in reach of one
    // point; this one sits 103 u from pause.
    add(LANGUAGE, right - 155 * u, top + 50 * u, Key::F5);
    add(INVENTORY, left + 62 * u, top + 50 * u, Key::None);
    add(HELP, left + 170 * u, top + 50 * u, Key::H);
    add(ACTION, right - 75 * u, bottom - 195 * u, Key::E);
    if (presence.game) {
        add(JUMP, right - 80 * u, bottom - 70 * u, Key::Space);
        add(RUN, right - 315 * u, bottom - 70 * u, Key::Shift);
        add(SNEAK, right - 200 * u, bottom - 245 * u, presence.sneak_key);
        if (presence.holds_item) add(USE, right - 200 * u, bottom - 120 * u, Key::R);
    }
    if (presence.wheel_arrows) {
        add(INVENTORY_PREV, centre_x - 240 * u, top + 260 * u, Key::Left);
        add(INVENTORY_NEXT, centre_x + 240 * u, top + 260 * u, Key::Right);
    }
}

const TouchButton* TouchLayout::hit(Vec2 p) const {
    const float reach = BUTTON_HIT_RADIUS * unit_;
    for (const TouchButton& b : buttons_)
        if (glm::distance(p, b.at) <= reach) return &b;
    return nullptr;
}

const TouchButton* TouchLayout::button(const std::string& name) const {
    for (const TouchButton& b : buttons_)
        if (b.name == name) return &b;
    return nullptr;
}

Vec2 TouchLayout::stick_centre() const {
    return Vec2(safe_.position.x + STICK_FROM_LEFT * unit_, safe_.end().y - STICK_FROM_BOTTOM * unit_);
}

bool TouchLayout::in_stick_reach(Vec2 p) const { return glm::distance(p, stick_centre()) <= STICK_GRAB_RADIUS * unit_; }

// The middle is that of the safe rectangle, so an inset on one side shifts it; a point exactly on
// it counts as right.
bool TouchLayout::on_right_half(Vec2 p) const { return p.x >= safe_.center().x; }

}  // namespace woolbane
