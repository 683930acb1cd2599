// Level 03's switches in the demo level with the real wolf and sheep: the wolf on the front button
// drops the gate, slides the plank platform across the gap and drops the hanging stone once, and
// stepping off closes them; the level's sheep led to the plate holds them; the sheep on the weighted
// slab lifts its door; a sheep on the back button raises the lift, with the wolf on it, to the ledge.
#include <gtest/gtest.h>

#include "game/levels/demo_level_fixture.h"

#include "actors/original_sheep.h"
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
#include "mechanics/original_falling_gate.h"
#include "mechanics/original_mobile_platform.h"
#include "mechanics/original_pressure_button.h"
#include "mechanics/original_triggered_stone.h"
#include "mechanics/original_weighted_platform.h"
#include "mechanics/original_wooden_lift.h"
#include "player/tovik_controller.h"
#include "support/test_paths.h"
#include "text/game_localization.h"

namespace woolbane {
namespace {

using engine::Vec3;

class DemoSwitches : public demo_test::DemoLevelWorld {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(enter("scenes/levels/Level03"));
        button_ = by_resource<OriginalPressureButton>(480);
        gate_ = by_resource<OriginalFallingGate>(481);
        platform_ = by_resource<OriginalMobilePlatform>(482);
        stone_ = by_resource<OriginalTriggeredStone>(483);
        ASSERT_TRUE(button_ && gate_ && platform_ && stone_);
    }
    void put(engine::Node3D& body, const Vec3& at) {
        body.set_global_position(at + Vec3(0, 0.05f, 0));
        if (auto* moving = dynamic_cast<engine::CharacterBody*>(&body)) moving->velocity = Vec3(0.0f);
    }
    // Runs n frames, counting the stone's falls that start.
    int run(int n) {
        int falls = 0;
        for (int i = 0; i < n; ++i) {
            const auto before = stone_->state;
            tree_.run_frames(1);
            falls += before != OriginalTriggeredStone::State::FALL && stone_->state == OriginalTriggeredStone::State::FALL;
        }
        return falls;
    }

    OriginalPressureButton* button_ = nullptr;
    OriginalFallingGate* gate_ = nullptr;
    OriginalMobilePlatform* platform_ = nullptr;
    OriginalTriggeredStone* stone_ = nullptr;
};

TEST_F(DemoSwitches, TheWolfOnTheFrontButtonOpensTheGateAndSlidesThePlatformAcrossAndSteppingOffClosesThem) {
    EXPECT_FALSE(gate_->opened);
    EXPECT_FLOAT_EQ(platform_->distance, 0.0f);
    EXPECT_NEAR(platform_->length, 3.0f, 1e-4f);
    put(*wolf_, button_->global_position());
    EXPECT_EQ(run(30), 0);
    EXPECT_TRUE(button_->pressed);
    EXPECT_TRUE(gate_->opened);
    EXPECT_TRUE(gate_->collision_disabled());
    EXPECT_GT(platform_->distance, 0.2f);
    // Across in 3 s; the stone comes down once on the path to the gate, not on the wolf.
    EXPECT_EQ(run(240), 1);
    EXPECT_NEAR(platform_->distance, platform_->length, 1e-4f);
    EXPECT_EQ(gate_->clip, OriginalFallingGate::OPEN);
    EXPECT_EQ(stone_->state, OriginalTriggeredStone::State::REST);
    EXPECT_FALSE(wolf_->is_dying());

    put(*wolf_, Vec3(-3, 0, -14));
    run(240);
    EXPECT_FALSE(button_->pressed);
    EXPECT_FALSE(gate_->opened);
    EXPECT_FALSE(gate_->collision_disabled());
    EXPECT_FLOAT_EQ(platform_->distance, 0.0f);
}

TEST_F(DemoSwitches, TheLevelsSheepLedToTheFrontButtonHoldsTheGateOpen) {
    auto* sheep = by_resource<OriginalSheep>(488);
    ASSERT_NE(sheep, nullptr);
    put(*sheep, button_->global_position() + Vec3(0, 0, -2.5f));
    int waited = 0;
    while (!button_->pressed && waited < 1200) waited += 1, run(1);
    ASSERT_TRUE(button_->pressed) << "the sheep is at " << sheep->global_position().x << ", " << sheep->global_position().z;
    run(300);
    EXPECT_TRUE(button_->pressed);
    EXPECT_TRUE(gate_->opened);
    EXPECT_NEAR(platform_->distance, platform_->length, 1e-4f);
    EXPECT_FALSE(sheep->dead());
}

TEST_F(DemoSwitches, TheSheepOnTheSlabLiftsItsDoorAndOnTheBackButtonRaisesTheWolfOnTheLift) {
    auto* slab = by_resource<OriginalWeightedPlatform>(486);
    auto* door = by_resource<engine::Node3D>(487);
    auto* sheep = by_resource<OriginalSheep>(488);
    auto* lift = by_resource<OriginalWoodenLift>(485);
    auto* back = by_resource<OriginalPressureButton>(484);
    ASSERT_TRUE(slab && door && sheep && lift && back);
    ASSERT_EQ(slab->door.get(), door);
    ASSERT_NE(slab->door_collision.get(), nullptr);
    put(*sheep, slab->global_position());
    run(60);
    EXPECT_EQ(slab->last_load, OriginalWeightedPlatform::SHEEP);
    EXPECT_NEAR(slab->height(), 0.5f * (slab->home_height + slab->loaded_height), 1e-3f);
    EXPECT_NEAR(door->position().y, slab->home_height - slab->height(), 1e-3f);

    // The sheep set down on the back plate holds the lift up with the wolf on it.
    put(*wolf_, lift->global_position());
    put(*sheep, back->global_position());
    run(300);
    EXPECT_TRUE(back->pressed);
    EXPECT_NEAR(lift->global_position().y, 2.4f, 1e-4f);
    EXPECT_NEAR(wolf_->global_position().y, 2.4f, 0.05f) << "the wolf rode up";
    EXPECT_FALSE(wolf_->is_dying());
    // Off the slab, the slab comes home and the door down.
    EXPECT_NEAR(slab->height(), slab->home_height, 1e-4f);
    EXPECT_NEAR(door->position().y, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace woolbane
