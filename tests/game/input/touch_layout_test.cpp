// The touch layout: the safe rectangle and unit on desktops and phones, the buttons' distances from
// the edges in units, which buttons are present, the hit radius, and the stick's numbers.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "touch/touch_layout.h"
#include "touch/touch_stick.h"

namespace woolbane {
namespace {

using engine::Key;
using engine::Platform;
using engine::PlatformOverrides;
using engine::Rect2;
using engine::ScreenRect;
using engine::Vec2;

PlatformOverrides phone(ScreenRect screen, ScreenRect safe_area) {
    PlatformOverrides o;
    o.os_name = "Android";
    o.screen = screen;
    o.safe_area = safe_area;
    return o;
}

// One screen and what the layout should make of it. An empty platform leaves the real one in
// place; safe is in drawing coordinates, not in screen pixels.
struct SafeCase {
    const char* name;
    Vec2 drawing;
    std::optional<PlatformOverrides> platform;
    Rect2 safe;
    float unit;
};

class SafeRectTest : public ::testing::TestWithParam<SafeCase> {
protected:
    void TearDown() override { Platform::clear_overrides_for_tests(); }
};

TEST_P(SafeRectTest, TheUnitIsTheSmallerScaleOfTheSafeRectangle) {
    const SafeCase& c = GetParam();
    if (c.platform) Platform::override_for_tests(*c.platform);
    TouchLayout layout;
    layout.rebuild(c.drawing, {});
    EXPECT_EQ(layout.safe(), c.safe);
    // The unit is the smaller of safe width / 1280 and safe height / 720. For phone_notch that is
    // min(2160 / 1280, 1080 / 720) = min(1.6875, 1.5) = 1.5; for four_by_three the width decides,
    // min(0.8, 1.067) = 0.8.
    EXPECT_FLOAT_EQ(layout.unit(), c.unit);
}

// Leaves the system's name unset, so the machine running the test counts as itself and the safe
// area given here should have no effect.
PlatformOverrides desktop_with_safe_area() {
    PlatformOverrides o;
    o.safe_area = ScreenRect{100, 50, 1000, 600};
    return o;
}

// In phone_half_resolution the drawing area is half the screen, 1200 / 2400 = 0.5, so the safe
// area's left edge goes from 120 to 60 and its width from 2160 to 1080. A safe area of zero size
// stands for none, and the whole drawing area is used. The names may hold only letters, digits and
// underscores, as they become part of the test names.
INSTANTIATE_TEST_SUITE_P(
    Screens, SafeRectTest,
    ::testing::Values(
        SafeCase{"designed_size", {1280, 720}, std::nullopt, Rect2(0, 0, 1280, 720), 1.0f},
        SafeCase{"wide_2560x1080", {2560, 1080}, std::nullopt, Rect2(0, 0, 2560, 1080), 1.5f},
        SafeCase{"four_by_three", {1024, 768}, std::nullopt, Rect2(0, 0, 1024, 768), 0.8f},
        // Only phones have a safe area; a desktop draws over the whole window.
        SafeCase{"desktop_ignores_safe_area", {1280, 720}, desktop_with_safe_area(), Rect2(0, 0, 1280, 720), 1.0f},
        SafeCase{"phone_notch", {2400, 1080}, phone({0, 0, 2400, 1080}, {120, 0, 2160, 1080}), Rect2(120, 0, 2160, 1080), 1.5f},
        // The safe area comes in screen pixels and is scaled to the drawing area.
        SafeCase{"phone_half_resolution", {1200, 540}, phone({0, 0, 2400, 1080}, {120, 0, 2160, 1080}), Rect2(60, 0, 1080, 540), 0.75f},
        SafeCase{"phone_without_safe_area", {2400, 1080}, phone({0, 0, 2400, 1080}, {0, 0, 0, 0}), Rect2(0, 0, 2400, 1080), 1.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TouchLayout, OnAWideScreenTheButtonsKeepTheirDistancesFromTheEdgesInUnits) {
    TouchLayout layout;
    TouchLayout::Presence presence;
    presence.game = true;
    presence.holds_item = true;
    presence.wheel_arrows = true;
    layout.rebuild(Vec2(2560, 1080), presence);
    ASSERT_FLOAT_EQ(layout.unit(), 1.5f);
    struct Expected {
        const char* name;
        Vec2 at;
        Key key;
    };
    // Each button is measured from its nearest edges: pause sits at x = 2560 - 78 = 2482 and y =
    // 75. The two wheel arrows are measured from the middle of the width instead, 360 to either
    // side of 1280. Sneak expects Ctrl because the presence above leaves its key at the default.
    const Expected expected[] = {
        {TouchLayout::PAUSE, {2560 - 52 * 1.5f, 50 * 1.5f}, Key::Escape},
        {TouchLayout::LANGUAGE, {2560 - 155 * 1.5f, 50 * 1.5f}, Key::F5},
        {TouchLayout::INVENTORY, {62 * 1.5f, 50 * 1.5f}, Key::None},
        {TouchLayout::HELP, {170 * 1.5f, 50 * 1.5f}, Key::H},
        {TouchLayout::ACTION, {2560 - 75 * 1.5f, 1080 - 195 * 1.5f}, Key::E},
        {TouchLayout::JUMP, {2560 - 80 * 1.5f, 1080 - 70 * 1.5f}, Key::Space},
        {TouchLayout::RUN, {2560 - 315 * 1.5f, 1080 - 70 * 1.5f}, Key::Shift},
        {TouchLayout::SNEAK, {2560 - 200 * 1.5f, 1080 - 245 * 1.5f}, Key::Ctrl},
        {TouchLayout::USE, {2560 - 200 * 1.5f, 1080 - 120 * 1.5f}, Key::R},
        {TouchLayout::INVENTORY_PREV, {1280 - 240 * 1.5f, 260 * 1.5f}, Key::Left},
        {TouchLayout::INVENTORY_NEXT, {1280 + 240 * 1.5f, 260 * 1.5f}, Key::Right},
    };
    // Stops the test on a wrong count, since the loop below indexes both lists together.
    ASSERT_EQ(layout.buttons().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(layout.buttons()[i].name, expected[i].name);   // table order is hit order
        EXPECT_FLOAT_EQ(layout.buttons()[i].at.x, expected[i].at.x);
        EXPECT_FLOAT_EQ(layout.buttons()[i].at.y, expected[i].at.y);
        EXPECT_EQ(layout.buttons()[i].key, expected[i].key);
    }
    EXPECT_EQ(layout.stick_centre(), Vec2(145 * 1.5f, 1080 - 145 * 1.5f));
}

TEST(TouchLayout, ThePlayButtonsComeWithTheGameContextAndUseWithAHeldItem) {
    struct Case {
        const char* name;
        TouchLayout::Presence presence;
        std::vector<std::string> buttons;
    };
    const std::vector<std::string> always = {"pause", "language", "inventory", "help", "action"};
    // Appends in the order given; the lists are compared element by element, so a button in the
    // wrong place fails as well as a missing one.
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> all = always;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // The presence fields are game, held item, wheel arrows and sneak key. menu_holding shows that
    // a held item alone does not bring the use button; it needs the game context too.
    const Case cases[] = {
        {"menu", {}, always},
        {"menu_holding", {false, true, false, Key::Ctrl}, always},
        {"game", {true, false, false, Key::Ctrl}, with({"jump", "run", "sneak"})},
        {"game_holding", {true, true, false, Key::Ctrl}, with({"jump", "run", "sneak", "use"})},
        {"wheel_open", {false, false, true, Key::Ctrl}, with({"inventory_prev", "inventory_next"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TouchLayout layout;
        layout.rebuild(Vec2(1280, 720), c.presence);
        std::vector<std::string> names;
        for (const TouchButton& b : layout.buttons()) names.push_back(b.name);
        EXPECT_EQ(names, c.buttons);
    }
    // Sneak sends the key bound to the action.
    TouchLayout layout;
    layout.rebuild(Vec2(1280, 720), {true, false, false, Key::C});
    EXPECT_EQ(layout.button(TouchLayout::SNEAK)->key, Key::C);
}

TEST(TouchLayout, ATouchHitsAButtonWithin47UnitsOfItsCentre) {
    TouchLayout layout;
    layout.rebuild(Vec2(2560, 1080), {});
    const Vec2 pause = layout.button(TouchLayout::PAUSE)->at;
    // At a unit of 1.5 the radius is 47 * 1.5 = 70.5, so 69.75 below the centre hits and 71.25
    // misses. This is an ASSERT because the next line reads through the pointer.
    ASSERT_NE(layout.hit(pause + Vec2(0, 46.5f * 1.5f)), nullptr);
    EXPECT_EQ(layout.hit(pause + Vec2(0, 46.5f * 1.5f))->name, TouchLayout::PAUSE);
    EXPECT_EQ(layout.hit(pause + Vec2(0, 47.5f * 1.5f)), nullptr);
    // The stick's reach is bracketed the same way, between 129 and 131 units from its centre.
    EXPECT_TRUE(layout.in_stick_reach(layout.stick_centre() + Vec2(129 * 1.5f, 0)));
    EXPECT_FALSE(layout.in_stick_reach(layout.stick_centre() + Vec2(131 * 1.5f, 0)));
}

TEST(TouchStick, InPlayTheStickPushesTheMovementActionsPastItsDeadZone) {
    struct Case {
        const char* name;
        Vec2 deflection;
        TouchStick::Strengths strengths;
    };
    // Past the dead zone of 0.15 the remaining 0.85 is stretched over the full range, so strength
    // starts from 0 at the edge instead of jumping, and a full push still gives 1.
    const float at_30 = (0.3f - 0.15f) / 0.85f;   // about 0.176
    // Strengths are listed left, right, forward, backward, and a negative y is forward. The dead
    // zone applies to the length of the push, not to each axis: (0.6, 0.8) has length 1 and stays
    // 0.6 and 0.8, where a per-axis cut would turn 0.6 into about 0.53.
    const Case cases[] = {
        {"rest", {0, 0}, {}},
        {"ten_percent_right", {0.1f, 0}, {}},
        {"just_inside_dead_zone", {0, 0.149f}, {}},
        {"thirty_percent_right", {0.3f, 0}, {0, at_30, 0, 0}},
        {"full_left", {-1, 0}, {1, 0, 0, 0}},
        {"half_up_is_forward", {0, -0.5f}, {0, 0, (0.5f - 0.15f) / 0.85f, 0}},
        {"full_down_right", {0.6f, 0.8f}, {0, 0.6f, 0, 0.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TouchStick::Strengths s = TouchStick::strengths(TouchStick::game_output(c.deflection));
        EXPECT_NEAR(s.move_left, c.strengths.move_left, 1e-5f);
        EXPECT_NEAR(s.move_right, c.strengths.move_right, 1e-5f);
        EXPECT_NEAR(s.move_forward, c.strengths.move_forward, 1e-5f);
        EXPECT_NEAR(s.move_backward, c.strengths.move_backward, 1e-5f);
    }
    EXPECT_NEAR(at_30, 0.176f, 0.001f);
    // The knob goes no further than its travel.
    EXPECT_FLOAT_EQ(glm::length(TouchStick::deflection(Vec2(100, 100), Vec2(400, 500), 90.0f)), 1.0f);
    // 27 of 90 pixels of travel give 0.3. The line before pushes 500 pixels, from (300, 400), and
    // is held at length 1.
    EXPECT_NEAR(TouchStick::deflection(Vec2(100, 100), Vec2(127, 100), 90.0f).x, 0.3f, 1e-6f);
}

TEST(TouchStick, InMenusTheStickStepsAlongItsDominantAxis) {
    struct Case {
        const char* name;
        Vec2 deflection;
        Key arrow;
    };
    // The larger axis picks the arrow, and a tie goes to the vertical one: (-0.5, 0.5) gives Down,
    // not Left. Below the step threshold, as at 0.39, no arrow is sent.
    const Case cases[] = {
        {"rest", {0, 0}, Key::None},
        {"below_step", {0.39f, 0}, Key::None},
        {"right", {0.45f, 0.1f}, Key::Right},
        {"left", {-0.9f, 0.3f}, Key::Left},
        {"up_right_vertical_larger", {0.4f, -0.5f}, Key::Up},
        {"down", {0.1f, 0.7f}, Key::Down},
        {"diagonal_tie_goes_vertical", {-0.5f, 0.5f}, Key::Down},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TouchStick::menu_arrow(c.deflection), c.arrow);
    }
}

}  // namespace
}  // namespace woolbane
