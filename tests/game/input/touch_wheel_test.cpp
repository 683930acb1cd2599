// The touch controls and the wolf's real item wheel: the wheel button opens and closes it without a
// key (closing chooses, as letting go of the inventory key does), the arrows beside the open wheel
// turn it with the arrow keys, releasing everything closes it as cancelled, the use button and its
// icon come with the item in hand.
#include <gtest/gtest.h>

#include "engine/canvas/screen_layers.h"
#include "game/inventory/inventory_fixture.h"
#include "touch_fixture.h"

namespace touch_test {
namespace {

using inventory_test::DYNAMITE;
using inventory_test::FLUTE;

class TouchWheelWorld : public TouchControlsOver<inventory_test::InventoryWorld> {
protected:
    void SetUp() override {
        InventoryWorld::SetUp();
        add_controls();
    }
    // Enough frames for a turn to run out its lock-out.
    void settle() { steps(40); }
};

TEST_F(TouchWheelWorld, TheWheelButtonOpensAndClosesTheWheelAndItsArrowsTurnIt) {
    give("d1", DYNAMITE);
    give("f1", FLUTE);
    settle();
    const std::string held = inventory->equipped_id();
    ASSERT_EQ(held, "f1");

    tap_button(TouchLayout::INVENTORY);
    EXPECT_TRUE(inventory->wheel_open());
    EXPECT_TRUE(log->entries.empty());   // no key
    steps(1);
    EXPECT_EQ(controls->context(), MobileControls::MENU);   // the wheel's lock
    ASSERT_NE(controls->layout().button(TouchLayout::INVENTORY_NEXT), nullptr);
    EXPECT_EQ(controls->layout().button(TouchLayout::JUMP), nullptr);

    const int before = inventory->state.selected_class();
    touch(0, at(TouchLayout::INVENTORY_NEXT));
    steps(1);
    lift(0);
    EXPECT_EQ(log->presses(Key::Right), 1);
    EXPECT_EQ(log->releases(Key::Right), 1);
    const int after = inventory->state.selected_class();
    EXPECT_NE(after, before);
    settle();

    // Closing by touch chooses what the wheel shows.
    tap_button(TouchLayout::INVENTORY);
    EXPECT_FALSE(inventory->wheel_open());
    const std::optional<woolbane::InventoryRecord> chosen = inventory->state.get_selected_object();
    EXPECT_EQ(inventory->equipped_id(), chosen ? chosen->id : std::string());
    EXPECT_TRUE(wolf->cinematic_controls_locked());   // the staged swap of the items in hand
    steps(120);
    EXPECT_EQ(controls->context(), MobileControls::GAME);
}

TEST_F(TouchWheelWorld, ReleasingEverythingClosesTheWheelAsCancelled) {
    give("d1", DYNAMITE);
    give("f1", FLUTE);
    settle();
    tap_button(TouchLayout::INVENTORY);
    steps(1);
    touch(0, at(TouchLayout::INVENTORY_PREV));
    steps(1);
    ASSERT_TRUE(key_down(Key::Left));
    controls->release_all();
    EXPECT_FALSE(inventory->wheel_open());
    EXPECT_FALSE(key_down(Key::Left));
    EXPECT_EQ(inventory->equipped_id(), "f1");   // nothing chosen
}

TEST_F(TouchWheelWorld, WhilePausedTheWheelButtonDoesNotOpenIt) {
    give("d1", DYNAMITE);
    tree.set_paused(true);
    steps(1);
    tap_button(TouchLayout::INVENTORY);
    EXPECT_FALSE(inventory->wheel_open());
}

TEST_F(TouchWheelWorld, TheUseButtonComesWithTheItemInHandAndShowsItsIcon) {
    steps(1);
    EXPECT_EQ(controls->layout().button(TouchLayout::USE), nullptr);
    give("d1", DYNAMITE);
    settle();
    ASSERT_NE(inventory->equipped_node(), nullptr);
    ASSERT_NE(controls->layout().button(TouchLayout::USE), nullptr);
    // The selected record's icon when its file exists.
    std::vector<CanvasCommand> drawn;
    Canvas canvas;
    tree.service<ScreenLayers>().draw(Vec2(1280, 720), canvas, [&](int layer, const std::string&, Canvas& c) {
        if (layer == MobileControls::LAYER) drawn = c.commands();
    });
    bool icon_on_use = false;
    for (const CanvasCommand& c : drawn)
        if (c.kind == CanvasCommand::Kind::Texture && c.texture &&
            glm::distance(c.rect.center(), at(TouchLayout::USE)) < 1.0f)
            icon_on_use = c.texture->resource_path().find("icon_2") != std::string::npos;
    EXPECT_TRUE(icon_on_use);
    touch(0, at(TouchLayout::USE));
    EXPECT_EQ(log->presses(Key::R), 1);
    lift(0);
}

}  // namespace
}  // namespace touch_test
