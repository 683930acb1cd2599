// Level 03's catapult in the demo level with the real wolf, button and rocks: a rock set in the bucket
// flies over the rock wall when the wolf steps on the plate and breaks beyond it; the wolf in the
// bucket, the plate held by the other rock, is thrown over the wall itself.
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
#include "levels/imported_level.h"
#include "mechanics/original_catapult.h"
#include "mechanics/original_pressure_button.h"
#include "mechanics/original_small_rock.h"
#include "player/tovik_controller.h"
#include "support/test_paths.h"
#include "text/game_localization.h"

namespace woolbane {
namespace {

using engine::Vec3;

constexpr float WALL_FAR_SIDE = -3.0f;   // z of the rock wall's far face

class DemoCatapult : public demo_test::DemoLevelWorld {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(enter("scenes/levels/Level03"));
        catapult_ = by_resource<OriginalCatapult>(560);
        rock_ = by_resource<OriginalSmallRock>(561);
        other_ = by_resource<OriginalSmallRock>(562);
        button_ = by_resource<OriginalPressureButton>(563);
        ASSERT_TRUE(catapult_ && rock_ && other_ && button_);
    }
    Vec3 in_bucket() const {
        const auto& box = catapult_->bucket_box();
        return Vec3((box.lower.x + box.upper.x) * 0.5f, box.upper.y + 0.01f, (box.lower.z + box.upper.z) * 0.5f);
    }
    OriginalCatapult* catapult_ = nullptr;
    OriginalSmallRock* rock_ = nullptr;
    OriginalSmallRock* other_ = nullptr;
    OriginalPressureButton* button_ = nullptr;
};

TEST_F(DemoCatapult, TheWolfOnThePlateThrowsARockOverTheWall) {
    rock_->set_global_position(in_bucket());
    tree_.run_frames(5);
    wolf_->set_global_position(button_->global_position() + Vec3(0, 0.05f, 0));
    tree_.run_frames(3);
    ASSERT_EQ(catapult_->projectile(), rock_);
    float furthest = -100.0f;
    for (int i = 0; i < 120 && catapult_->projectile(); ++i) {
        tree_.run_frames(1);
        furthest = std::max(furthest, rock_->global_position().z);
    }
    EXPECT_EQ(catapult_->projectile(), nullptr);
    EXPECT_GT(furthest, WALL_FAR_SIDE);
}

TEST_F(DemoCatapult, TheWolfInTheBucketFliesOverTheWall) {
    wolf_->set_global_position(in_bucket());
    tree_.run_frames(5);
    other_->set_global_position(button_->global_position() + Vec3(0, 0.05f, 0));
    tree_.run_frames(3);
    ASSERT_EQ(catapult_->projectile(), wolf_);
    for (int i = 0; i < 120 && catapult_->projectile(); ++i) tree_.run_frames(1);
    tree_.run_frames(60);
    EXPECT_GT(wolf_->global_position().z, WALL_FAR_SIDE);
}

}  // namespace
}  // namespace woolbane
