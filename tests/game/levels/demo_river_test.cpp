// Level 02's frozen river in the demo level with the real wolf, the real level environment and the
// real crane model: the wolf jumping into the river freezes, drifts down to the crane and is set down
// on the plateau in front of it, clear of the water, in its shore block.
#include <gtest/gtest.h>

#include "game/levels/demo_level_fixture.h"

#include "engine/app/platform_modules.h"
#include "engine/core/rng.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "flow/entry_controller.h"
#include "game/register_game_classes.h"
#include "levels/imported_level.h"
#include "mechanics/original_frozen_river.h"
#include "player/original_water_motion.h"
#include "player/tovik_controller.h"
#include "support/test_paths.h"
#include "text/game_localization.h"

namespace woolbane {
namespace {

using engine::Vec3;

class DemoRiver : public demo_test::DemoLevelWorld {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(enter("scenes/levels/Level02"));
        river_ = level_->get_node_as<OriginalFrozenRiver>(OriginalFrozenRiver::NODE_NAME);
        ASSERT_NE(river_, nullptr);
    }
    OriginalFrozenWater& frozen() { return static_cast<OriginalWaterMotion*>(wolf_->water_motion.get())->frozen; }

    OriginalFrozenRiver* river_ = nullptr;
};

TEST_F(DemoRiver, TheWolfJumpingInFreezesDriftsToTheCraneAndIsSetOnThePlateau) {
    ASSERT_TRUE(river_->record.usable) << river_->record.fault;
    ASSERT_NE(river_->crane.get(), nullptr);
    EXPECT_EQ(river_->floes.size(), 3u);
    const Vec3 crane = static_cast<engine::Node3D*>(river_->crane.get())->global_position();

    // The wolf drops into the river's upstream end from above.
    const Vec3 upstream = river_->record.trajectory.front();
    wolf_->set_global_position(Vec3(upstream.x, 4.6f, upstream.z));
    wolf_->velocity = Vec3(0.0f);
    for (int i = 0; i < 180 && !river_->owns(*wolf_); ++i) tree_.run_frames(1);
    ASSERT_TRUE(river_->owns(*wolf_)) << "frozen in the river's water, the wolf is the river's";
    EXPECT_TRUE(frozen().frozen);

    for (int i = 0; i < 1800 && river_->crane_cargo.get() != wolf_; ++i) tree_.run_frames(1);
    ASSERT_EQ(river_->crane_cargo.get(), wolf_) << "the current brings it to the crane";
    for (int i = 0; i < 900 && river_->owns(*wolf_); ++i) tree_.run_frames(1);
    ASSERT_FALSE(river_->owns(*wolf_));
    tree_.run_frames(20);
    const Vec3 at = wolf_->global_position();
    EXPECT_EQ(frozen().shore_phase, OriginalFrozenWater::ShorePhase::GROUND) << "set down, it waits in its shore block";
    EXPECT_NEAR(at.x, crane.x + OriginalFrozenRiver::WOLF_DROP.x, 0.05f);
    EXPECT_NEAR(at.z, crane.z + OriginalFrozenRiver::WOLF_DROP.z, 0.05f);
    EXPECT_FALSE(river_->contains(at)) << "on open ground, not back in the water";
    EXPECT_TRUE(wolf_->is_on_floor());

}

}  // namespace
}  // namespace woolbane
