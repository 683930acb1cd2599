// The inventory when the wolf turns to ice: the real inventory with an item in hand, the real water
// mode and the real level environment's freezing water.
#include "inventory_fixture.h"
#include "mechanics/original_level_environment.h"
#include "player/original_water_motion.h"

namespace inventory_test {
namespace {

using FrozenHand = InventoryWorld;

TEST_F(FrozenHand, FreezingEmptiesTheHandAtOnceAndClearsTheWheelsChoice) {
    GameItem* stick = give("stick 1", DYNAMITE);
    steps(2);
    ASSERT_EQ(inventory->equipped_id(), "stick 1");
    ASSERT_EQ(stick->holder(), wolf);
    ASSERT_EQ(inventory->state.selected_class(), DYNAMITE);
    // Freezing water over the floor, its swim line above the standing wolf.
    auto environment = std::make_unique<woolbane::OriginalLevelEnvironment>();
    environment->water = {woolbane::WaterZone{Vec3(-1000, -200, -1000), Vec3(1000, 100, 1000), woolbane::WaterZone::FREEZING}};
    scene->add_child(std::move(environment));
    steps(3);
    ASSERT_EQ(wolf->current_state(), WolfState::FROZEN_FLOAT);
    EXPECT_EQ(inventory->equipped_id(), "");
    EXPECT_EQ(inventory->equipped_node(), nullptr);
    EXPECT_EQ(inventory->state.selected_class(), NONE);
    EXPECT_EQ(stick->holder(), nullptr);
    // Put away, not lost: the record is still stored.
    EXPECT_TRUE(inventory->state.has("stick 1"));
}

}  // namespace
}  // namespace inventory_test
