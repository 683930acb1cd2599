// The default bindings, binding by physical or logical key and by device, rebinding at run time, and
// the display names of keys.
#include <gtest/gtest.h>

#include "engine/input/input_map.h"

using namespace engine;

namespace {

// Each test changes its own map, not the shared InputMap::get(), so rebinding here cannot leak
// into other tests.
class InputMapTest : public ::testing::Test {
protected:
    void SetUp() override { map.load_defaults(); }
    InputMap map;
};

TEST_F(InputMapTest, DefaultBindings) {
    struct Row {
        const char* action;
        std::vector<Key> keys;
        const char* label;
    };
    const Row rows[] = {
        {"move_forward", {Key::W, Key::Up}, "W"},      {"move_backward", {Key::S, Key::Down}, "S"},
        {"move_left", {Key::A, Key::Left}, "A"},       {"move_right", {Key::D, Key::Right}, "D"},
        {"jump", {Key::Space}, "Space"},               {"run", {Key::Shift}, "Shift"},
        {"sneak", {Key::Ctrl}, "Ctrl"},                {"action", {Key::E}, "E"},
        {"use_item", {Key::R}, "R"},                   {"inventory", {Key::Tab}, "Tab"},
        {"cancel", {Key::Escape}, "Escape"},
    };
    // Comparing the counts also catches a default action that has no row in this table.
    EXPECT_EQ(map.actions().size(), std::size(rows));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.action);
        auto events = map.action_events(r.action);
        ASSERT_EQ(events.size(), r.keys.size());
        for (size_t i = 0; i < r.keys.size(); ++i) {
            // match() gives no value when the event is not bound to the action, so has_value() is
            // the test for a binding.
            EXPECT_TRUE(map.match(InputEventKey(r.keys[i], true), r.action).has_value());
        }
        // The label names the first binding only: move_forward has W and Up and shows "W".
        EXPECT_EQ(map.action_key_label(r.action), r.label);
    }
    EXPECT_EQ(map.actions_for_event(InputEventKey(Key::Q, true)), std::vector<std::string>{});
}

TEST_F(InputMapTest, PhysicalAndLogicalBindings) {
    // Defaults bind the key's position: on a layout where the W position types Z, it still walks.
    InputEventKey azerty;
    // The position and the typed key are set apart, as an AZERTY keyboard reports them.
    azerty.physical = Key::W;
    azerty.keycode = Key::Z;
    azerty.pressed = true;
    EXPECT_TRUE(map.match(azerty, "move_forward").has_value());

    // A logical binding follows what the key types, wherever it is.
    map.add_action("zoom");
    // Only keycode is set and no physical key, which is what makes this a logical binding.
    InputEventKey logical;
    logical.keycode = Key::Z;
    logical.device = InputMap::ALL_DEVICES;
    ASSERT_TRUE(map.action_add_event("zoom", logical));
    EXPECT_TRUE(map.match(azerty, "zoom").has_value());
    // The reverse of the event above: the position is Z but the typed key is not, so a binding
    // that follows the typed key must ignore it.
    InputEventKey qwerty_z(Key::Z, true);
    qwerty_z.keycode = Key::W;   // Z position, typing W
    EXPECT_FALSE(map.match(qwerty_z, "zoom").has_value());

    // A binding that names a device matches only that device; default bindings match any device.
    InputEventKey from_device(Key::R, true);
    from_device.device = InputEvent::DEVICE_SYNTHETIC;
    EXPECT_TRUE(map.match(from_device, "use_item").has_value());
    // The default binding accepts every device and would still match the synthetic event, so it
    // has to go before the one for device 0 is tried.
    map.action_erase_events("use_item");
    // The binding is stored with pressed false, yet it matches a press below: the pressed state is
    // not part of a binding.
    InputEventKey device0(Key::R, false);
    device0.device = 0;
    map.action_add_event("use_item", device0);
    EXPECT_FALSE(map.match(from_device, "use_item").has_value());
    from_device.device = 0;
    EXPECT_TRUE(map.match(from_device, "use_item").has_value());
}

TEST_F(InputMapTest, RebindingAtRunTime) {
    InputEventKey c;
    c.physical = Key::C;
    c.device = InputMap::ALL_DEVICES;
    // This clears the bindings but keeps the action, so a new event can be added to it afterwards.
    // erase_action() at the end removes the action itself.
    map.action_erase_events("sneak");
    EXPECT_TRUE(map.action_events("sneak").empty());
    ASSERT_TRUE(map.action_add_event("sneak", c));
    EXPECT_FALSE(map.action_add_event("sneak", c));   // already bound
    EXPECT_FALSE(map.match(InputEventKey(Key::Ctrl, true), "sneak").has_value());
    auto m = map.match(InputEventKey(Key::C, true), "sneak");
    ASSERT_TRUE(m.has_value());
    // The pressed state in the result comes from the incoming event, not from the stored binding.
    EXPECT_TRUE(m->pressed);
    EXPECT_EQ(map.action_key_label("sneak"), "C");

    // Mouse buttons and touches bind too; motion cannot.
    EXPECT_TRUE(map.action_add_event("action", InputEventMouseButton(MouseButton::Left, false)));
    EXPECT_TRUE(map.match(InputEventMouseButton(MouseButton::Left, true), "action").has_value());
    EXPECT_TRUE(map.action_add_event("jump", InputEventScreenTouch(1, false)));
    EXPECT_TRUE(map.match(InputEventScreenTouch(1, true), "jump").has_value());
    // The touch index is part of the binding: index 1 was bound, so index 0 does not match.
    EXPECT_FALSE(map.match(InputEventScreenTouch(0, true), "jump").has_value());
    EXPECT_FALSE(map.action_add_event("jump", InputEventMouseMotion(Vec2(1, 0))));
    // Adding to an unknown action fails and does not create it; add_action() has to come first, as
    // for "zoom" above.
    EXPECT_FALSE(map.action_add_event("no_such_action", c));

    // The button was bound with pressed false and is erased with pressed true, so removal ignores
    // the pressed state just as matching does.
    EXPECT_TRUE(map.action_erase_event("action", InputEventMouseButton(MouseButton::Left, true)));
    EXPECT_FALSE(map.match(InputEventMouseButton(MouseButton::Left, true), "action").has_value());
    map.erase_action("action");
    EXPECT_FALSE(map.has_action("action"));
}

TEST(KeyNames, NamesRoundTrip) {
    for (Key k : {Key::W, Key::Space, Key::Shift, Key::Ctrl, Key::Escape, Key::Up, Key::F5, Key::Num7, Key::Kp7,
                  Key::Tab, Key::Enter, Key::Slash}) {
        const std::string name = key_name(k);
        // Stops at a key without a name, since looking up an empty string would say nothing about
        // the round trip.
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(key_from_name(name), k) << name;
    }
    EXPECT_EQ(key_name(Key::Space), "Space");
    // Lookup ignores case, so "shift" finds the key whose label is "Shift".
    EXPECT_EQ(key_from_name("shift"), Key::Shift);
    EXPECT_EQ(key_from_name("w"), Key::W);
    EXPECT_FALSE(key_from_name("NoSuchKey").has_value());
    // Key::None has an empty name, while an unknown name gives no key at all.
    EXPECT_EQ(key_name(Key::None), "");
}

}  // namespace
