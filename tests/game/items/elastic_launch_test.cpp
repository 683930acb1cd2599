// The strung band with the real wolf moving by its own steps and a real sheep: walking into the band
// and jumping shoots the wolf back across it; pulling the band back and letting go shoots the sheep
// that stands where the band passes, under the shot camera, and gives the wolf its controls back when
// the sheep lands.
#include <filesystem>

#include "actors/original_sheep.h"
#include "elastic_fixture.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/render/camera.h"

namespace elastic_test {
namespace {

using woolbane::OriginalSheep;

// A band strung across the field from (-3, 0, 0) to (3, 0, 0); its line lies along x at z = 0.
class Slingshot : public ElasticWorld {
protected:
    void SetUp() override {
        ElasticWorld::SetUp();
        std::filesystem::copy(testing_support::fixture("actors") + "/assets/models/sheep", content_.path() + "/assets/models/sheep",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        // The band's stretch sound where a band without a level of its own looks for it.
        std::filesystem::create_directories(content_.path() + "/assets/levels/lvl_03/audio");
        std::filesystem::copy_file(testing_support::fixture("player") + "/assets/audio/cue_long.wav",
                                   content_.path() + "/" + OriginalElasticController::DEFAULT_STRETCH_SOUND,
                                   std::filesystem::copy_options::overwrite_existing);
        add_tree(50, Vec3(-3, 0, 0));
        add_tree(51, Vec3(3, 0, 0));
        add_band();
        controller->restore_saved_state({{"a", 50}, {"b", 51}});
        ASSERT_EQ(controller->mode, Mode::Strung);
    }
    // A real sheep standing in the field, in the group its flock would put it in.
    OriginalSheep* add_sheep(Vec3 at) {
        auto made = std::make_unique<OriginalSheep>();
        made->visual_scene = "assets/models/sheep/worn";
        made->set_meta("original_resource", int64_t(300));
        made->add_to_group("sheep_targets");
        auto* s = static_cast<OriginalSheep*>(scene->add_child(std::move(made)));
        s->set_position(at);
        return s;
    }
};

TEST_F(Slingshot, WalkingIntoTheBandAndJumpingShootsTheWolfBackAcrossIt) {
    // The wolf walks forward (toward -z) from z = 2: it crosses the line and stretches the band.
    put_wolf(Vec3(0, 0.01f, 2));
    steps(2);
    play(InputScript().press(0, "move_forward"));
    int count = 0;
    while (!(controller->engaged && wolf->global_position().z < -5.5f) && count < 600) {
        steps(1);
        ++count;
    }
    ASSERT_TRUE(controller->engaged);
    EXPECT_GT(controller->tension, 0.3);
    EXPECT_TRUE(controller->stretch_player()->is_playing());   // it groans while stretched
    const float stretched_z = wolf->global_position().z;
    play(InputScript().release(0, "move_forward").press(0, "jump").release(2, "jump"));
    for (int i = 0; i < 30 && !controller->flight; ++i) steps(1);
    ASSERT_TRUE(controller->flight.has_value());
    EXPECT_EQ(controller->flight->target.get(), wolf);
    EXPECT_GT(controller->flight->direction.z, 0.9f);   // back across the band
    EXPECT_FALSE(controller->engaged);
    EXPECT_TRUE(controller->vibration.has_value());
    EXPECT_FALSE(controller->stretch_player()->is_playing());
    for (int i = 0; i < 400 && controller->flight; ++i) steps(1);
    EXPECT_FALSE(controller->flight.has_value());
    EXPECT_GT(wolf->global_position().z, stretched_z + 10.0f);
    EXPECT_EQ(wolf->elastic_motion_owner.get(), nullptr);
}

TEST_F(Slingshot, LettingGoOfThePulledBandShootsTheSheepInItsPath) {
    OriginalSheep* sheep = add_sheep(Vec3(0, 0.01f, -3.5f));
    put_wolf(Vec3(0, 0.01f, 0.4f));
    steps(5);
    ASSERT_TRUE(controller->can_interact(*wolf));
    ASSERT_TRUE(controller->interact(*wolf));
    // Back to z = 7: a stretch of 14 m, over the limit, so a full charge.
    play(InputScript().press(0, "move_backward"));
    for (int i = 0; i < 300 && wolf->global_position().z < 6.9f; ++i) steps(1);
    play(InputScript().release(0, "move_backward"));
    steps(1);
    EXPECT_GT(controller->tension, 0.9);
    engine::Camera* wolf_camera = wolf->camera();
    ASSERT_TRUE(controller->interact(*wolf));   // lets go
    EXPECT_EQ(controller->mode, Mode::Strung);
    ASSERT_TRUE(controller->vibration.has_value());
    ASSERT_TRUE(controller->pending_shot.has_value());
    // The band's point swings through the sheep within the vibration.
    for (int i = 0; i < 50 && !controller->flight; ++i) steps(1);
    ASSERT_TRUE(controller->flight.has_value());
    EXPECT_EQ(controller->flight->target.get(), sheep);
    EXPECT_FALSE(controller->pending_shot.has_value());
    EXPECT_TRUE(wolf->launch_controls_locked());
    ASSERT_NE(controller->shot_camera(), nullptr);
    EXPECT_TRUE(controller->shot_camera()->is_current());
    EXPECT_FALSE(sheep->is_physics_processing());
    const Vec3 shot_from = sheep->global_position();
    for (int i = 0; i < 400 && controller->flight; ++i) steps(1);
    EXPECT_FALSE(controller->flight.has_value());
    EXPECT_LT(sheep->global_position().z, shot_from.z - 10.0f);
    EXPECT_TRUE(sheep->is_physics_processing());
    EXPECT_FALSE(wolf->launch_controls_locked());
    steps(1);
    EXPECT_EQ(controller->shot_camera(), nullptr);
    if (wolf_camera) {
        EXPECT_TRUE(wolf_camera->is_current());
    }
}

TEST_F(Slingshot, ALetGoBelowTheMinimumChargeShootsNothing) {
    controller->minimum_launch_charge = 0.95;
    add_sheep(Vec3(0, 0.01f, -3.5f));
    put_wolf(Vec3(0, 0.01f, 0.4f));
    steps(5);
    ASSERT_TRUE(controller->interact(*wolf));
    play(InputScript().press(0, "move_backward"));
    for (int i = 0; i < 300 && wolf->global_position().z < 5.0f; ++i) steps(1);
    play(InputScript().release(0, "move_backward"));
    steps(1);
    ASSERT_LT(controller->tension, 0.95);
    ASSERT_TRUE(controller->interact(*wolf));
    EXPECT_TRUE(controller->vibration.has_value());
    for (int i = 0; i < 60; ++i) steps(1);
    EXPECT_FALSE(controller->flight.has_value());
    EXPECT_FALSE(controller->vibration.has_value());
}

}  // namespace
}  // namespace elastic_test
