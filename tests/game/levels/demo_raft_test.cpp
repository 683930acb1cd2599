// Level 02's raft in the demo level with the real wolf, the real level environment and the real fan:
// the pool's current drifts the raft to the bank toward -z, and the wolf riding it drives it back up
// the pool by blowing the level's fan down it.
#include <gtest/gtest.h>

#include "game/levels/demo_level_fixture.h"

#include "engine/app/platform_modules.h"
#include "engine/core/rng.h"
#include "engine/core/variant.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "flow/entry_controller.h"
#include "game/register_game_classes.h"
#include "items/fan_item.h"
#include "levels/imported_level.h"
#include "mechanics/original_raft.h"
#include "player/inventory_component.h"
#include "player/tovik_controller.h"
#include "support/test_paths.h"
#include "text/game_localization.h"

namespace woolbane {
namespace {

using engine::Vec3;

class DemoRaft : public demo_test::DemoLevelWorld {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(enter("scenes/levels/Level02"));
        raft_ = by_resource<OriginalRaft>(190);
        ASSERT_NE(raft_, nullptr);
    }

    OriginalRaft* raft_ = nullptr;
};

TEST_F(DemoRaft, TheCurrentDriftsItToTheBankAndTheFanDrivesItBackUpThePool) {
    ASSERT_TRUE(raft_->initialized);
    const Vec3 start = raft_->global_position();
    tree_.run_frames(600);
    const Vec3 drifted = raft_->global_position();
    EXPECT_LT(drifted.z, start.z - 1.5f) << "the slow current runs toward -z";
    EXPECT_NEAR(drifted.x, start.x, 0.05f);
    EXPECT_FLOAT_EQ(drifted.y, start.y) << "against the bank it keeps its height";
    tree_.run_frames(60);
    EXPECT_NEAR(raft_->global_position().z, drifted.z, 0.02f) << "held by the bank";

    // The wolf takes the fan from the shore, boards and blows it down the pool.
    auto* fan = level_->get_node_as<FanItem>("Fan_163");
    if (!fan)
        for (const auto& child : level_->children())
            if (auto* f = dynamic_cast<FanItem*>(child.get()); f && f->global_position().x > 10.0f) fan = f;
    ASSERT_NE(fan, nullptr);
    auto* inventory = dynamic_cast<InventoryComponent*>(wolf_->companions().inventory());
    ASSERT_NE(inventory, nullptr);
    wolf_->set_global_position(fan->home_position() + Vec3(0.6f, 0.05f, 0));
    tree_.run_frames(20);
    ASSERT_TRUE(fan->collect(*inventory));
    for (int i = 0; i < 240 && !inventory->has_item(fan->item_id()); ++i) tree_.run_frames(1);
    tree_.run_frames(60);
    inventory->state.select_class(FanItem::CLASS_ID);
    inventory->equip_world_item(inventory->selected_record());
    ASSERT_EQ(fan->holder(), wolf_);
    wolf_->set_global_position(raft_->global_position() + Vec3(0, 0.05f, 0));
    wolf_->velocity = Vec3(0.0f);
    for (float yaw : {0.0f, engine::PI, engine::PI * 0.5f, -engine::PI * 0.5f}) {
        wolf_->set_skeleton_yaw(yaw);
        if (wolf_->item_facing().z < -0.9f) break;
    }
    ASSERT_LT(wolf_->item_facing().z, -0.9f);
    tree_.run_frames(20);
    ASSERT_TRUE(raft_->is_rider(*wolf_));
    ASSERT_TRUE(fan->use_item(*wolf_).success);
    tree_.run_frames(180);
    EXPECT_GT(raft_->global_position().z, drifted.z + 2.0f) << "driven up the pool against the current";
    EXPECT_TRUE(raft_->is_rider(*wolf_)) << "the wolf rides along";
}

}  // namespace
}  // namespace woolbane
