// Level 03's catapult in the demo level with the real wolf, button, rocks, sheep and guard: a rock set in
// the bucket flies over the rock wall when the wolf steps on the plate and breaks beyond it; at full
// power it comes down by the pen's guard and knocks it out; the wolf in the bucket, the plate held by
// the other rock, is thrown over the wall itself, and so is the pen's sheep; the frame stops the wolf
// (the arm does not), and with the camera assists on the flight's shot follows the body and gives the
// view back 2 s after the landing.
#include <gtest/gtest.h>

#include "game/levels/demo_level_fixture.h"

#include "actors/original_dulo.h"
#include "actors/original_sheep.h"
#include "engine/app/platform_modules.h"
#include "contracts/touch_controls.h"
#include "engine/canvas/canvas.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/physics/static_body.h"
#include "engine/render/camera.h"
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
#include "mechanics/catapult_chassis.h"
#include "mechanics/original_catapult.h"
#include "mechanics/original_catapult_gauge.h"
#include "mechanics/original_pressure_button.h"
#include "mechanics/original_small_rock.h"
#include "player/tovik_controller.h"
#include "support/test_paths.h"
#include "text/game_localization.h"

namespace woolbane {
namespace {

using engine::Vec3;

class FakeTouch : public engine::Node, public TouchControls {
public:
    FakeTouch() : engine::Node(TouchControls::NODE_NAME) {}
    bool enabled() const override { return true; }
    void release_all() override {}
};

constexpr float WALL_FAR_SIDE = -3.0f;   // z of the rock wall's far face

class DemoCatapult : public demo_test::DemoLevelWorld {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(enter("scenes/levels/Level03"));
        catapult_ = by_resource<OriginalCatapult>(560);
        rock_ = by_resource<OriginalSmallRock>(561);
        other_ = by_resource<OriginalSmallRock>(562);
        button_ = by_resource<OriginalPressureButton>(563);
        sheep_ = by_resource<OriginalSheep>(564);
        guard_ = by_resource<OriginalDulo>(569);
        ASSERT_TRUE(catapult_ && rock_ && other_ && button_ && sheep_ && guard_);
    }
    // Puts `body` in the bucket, then holds the plate down with the other rock (or the wolf).
    void fire_with(engine::Node3D& body, engine::Node3D& presser) {
        body.set_global_position(in_bucket());
        tree_.run_frames(5);
        presser.set_global_position(button_->global_position() + Vec3(0, 0.05f, 0));
        tree_.run_frames(3);
    }
    void fly() {
        for (int i = 0; i < 120 && catapult_->projectile(); ++i) tree_.run_frames(1);
    }
    // The player's camera assists setting, for this run only.
    static void assists(bool on) {
        GameLocalization::camera_assists_enabled();   // read the settings first
        GameLocalization::camera_assists = on;
    }
    void full_power() { catapult_->adjust_power(OriginalCatapult::MAX_POWER / OriginalCatapult::POWER_RATE, 1.0); }
    Vec3 in_bucket() const {
        const auto& box = catapult_->bucket_box();
        return Vec3((box.lower.x + box.upper.x) * 0.5f, box.upper.y + 0.01f, (box.lower.z + box.upper.z) * 0.5f);
    }
    OriginalCatapult* catapult_ = nullptr;
    OriginalSmallRock* rock_ = nullptr;
    OriginalSmallRock* other_ = nullptr;
    OriginalPressureButton* button_ = nullptr;
    OriginalSheep* sheep_ = nullptr;
    OriginalDulo* guard_ = nullptr;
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

TEST_F(DemoCatapult, AFullPowerRockComesDownByThePensGuardAndKnocksItOut) {
    full_power();
    ASSERT_NE(guard_->state, OriginalDulo::State::STUNNED);
    fire_with(*rock_, *wolf_);
    ASSERT_EQ(catapult_->projectile(), rock_);
    fly();
    EXPECT_EQ(guard_->state, OriginalDulo::State::STUNNED);
    EXPECT_EQ(wolf_->current_state(), WolfState::IDLE) << "the guard never saw the wolf outside its pen";
}

TEST_F(DemoCatapult, ThePensSheepFliesOverTheWallFromTheBucket) {
    sheep_->set_global_position(in_bucket());
    fire_with(*sheep_, *other_);
    ASSERT_EQ(catapult_->projectile(), sheep_);
    fly();
    tree_.run_frames(30);
    EXPECT_GT(sheep_->global_position().z, WALL_FAR_SIDE);
    EXPECT_FALSE(sheep_->dead());
}

// The frame is a solid the level's landing search looks through; the arm and bucket are not part of it.
TEST_F(DemoCatapult, TheFrameStopsTheWolfAndCarriesNoLevelClass) {
    auto* chassis = dynamic_cast<engine::StaticBody*>(catapult_->find_child(CatapultChassis::BODY_NAME));
    ASSERT_NE(chassis, nullptr);
    EXPECT_EQ(chassis->get_meta("original_class"), nullptr);
    ASSERT_EQ(chassis->shape_count(), 1);
    const engine::Shape& mesh = *chassis->shape_entry(0).shape;
    ASSERT_GT(mesh.triangle_count(), 0);
    const float base = catapult_->global_position().y;
    for (const Vec3& p : mesh.points()) {
        const Vec3 world = chassis->global_transform().xform(p);
        EXPECT_LT(world.y - base, 1.0f) << "an arm or bucket triangle in the frame";
    }
    // The real wolf walking at the frame from its left side is stopped at it.
    const Vec3 centre = catapult_->global_position();
    wolf_->set_global_position(centre + Vec3(-3.0f, 0.05f, 0.0f));
    tree_.run_frames(3);
    const auto hit = wolf_->move_and_collide(Vec3(3.0f, 0.0f, 0.0f));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider_ref.get(), chassis);
    EXPECT_LT(wolf_->global_position().x, centre.x - 0.5f);
}

TEST_F(DemoCatapult, TheFlightsShotFollowsTheBodyAndHandsTheViewBackAfterTheLanding) {
    assists(true);
    engine::Camera* own = wolf_->get_node_as<engine::Camera>("CameraPivot/Camera");
    fire_with(*wolf_, *other_);
    ASSERT_EQ(catapult_->projectile(), wolf_);
    auto* shot = dynamic_cast<engine::Camera*>(catapult_->shot());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->name(), "ShotCamera");
    EXPECT_TRUE(shot->is_current());
    tree_.run_frames(20);
    // It looks at the wolf.
    const Vec3 look = -shot->global_transform().basis[2];
    const Vec3 to_wolf = glm::normalize(wolf_->global_position() + Vec3(0, 0.35f, 0) - shot->global_position());
    EXPECT_GT(glm::dot(look, to_wolf), 0.999f);
    fly();
    ASSERT_EQ(catapult_->projectile(), nullptr);
    tree_.run_frames(100);
    EXPECT_TRUE(catapult_->camera_active()) << "held 2 s after the landing";
    EXPECT_TRUE(catapult_->holding_wolf());
    tree_.run_frames(30);
    EXPECT_FALSE(catapult_->camera_active());
    EXPECT_FALSE(catapult_->holding_wolf());
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->is_current());
}

TEST_F(DemoCatapult, WithTheCameraAssistsOffOrTurnedOffMidFlightThereIsNoShot) {
    assists(false);
    fire_with(*rock_, *wolf_);
    ASSERT_EQ(catapult_->projectile(), rock_);
    EXPECT_EQ(catapult_->shot(), nullptr);
    fly();
    tree_.run_frames(200);

    assists(true);
    other_->set_global_position(other_->home());
    wolf_->set_global_position(wolf_->global_position() + Vec3(0, 0, -3));
    tree_.run_frames(30);
    fire_with(*rock_, *wolf_);
    ASSERT_NE(catapult_->shot(), nullptr);
    assists(false);
    tree_.run_frames(2);
    EXPECT_FALSE(catapult_->camera_active());
    EXPECT_EQ(catapult_->shot(), nullptr);
}

// The wolf's respawn during the flight lets go of everything where it is: the shot closes at once and
// the wolf's own camera is the view again.
TEST_F(DemoCatapult, ARespawnMidFlightClosesTheShot) {
    assists(true);
    engine::Camera* own = wolf_->get_node_as<engine::Camera>("CameraPivot/Camera");
    ASSERT_NE(own, nullptr);
    fire_with(*wolf_, *other_);
    ASSERT_EQ(catapult_->projectile(), wolf_);
    tree_.run_frames(20);
    ASSERT_NE(catapult_->shot(), nullptr);
    catapult_->reset_controller();
    tree_.run_frames(1);
    EXPECT_EQ(catapult_->projectile(), nullptr);
    EXPECT_FALSE(catapult_->camera_active());
    EXPECT_EQ(catapult_->shot(), nullptr);
    EXPECT_FALSE(catapult_->holding_wolf());
    EXPECT_TRUE(own->is_current());
}

// The put-down label reads for the wolf that carries the rock only; any other wolf is offered the lift.
TEST_F(DemoCatapult, ARocksLabelReadsPutDownOnlyForItsCarrier) {
    const std::string lift = GameLocalization::text("lvl_01", 0, 41), put_down = GameLocalization::text("lvl_01", 0, 54);
    ASSERT_FALSE(lift.empty());
    ASSERT_NE(lift, put_down);
    wolf_->set_global_position(rock_->global_position() + Vec3(0, 0.05f, -0.9f));
    tree_.run_frames(5);
    EXPECT_EQ(rock_->action_label(*wolf_), lift);
    ASSERT_TRUE(rock_->interact(*wolf_));
    tree_.run_frames(90);
    ASSERT_EQ(rock_->carried_by(), wolf_);
    TovikController stranger;
    EXPECT_EQ(rock_->action_label(*wolf_), put_down);
    EXPECT_EQ(rock_->action_label(stranger), lift);
    EXPECT_EQ(other_->action_label(*wolf_), lift);
}

// The gauge on a 1024 x 480 window (twice the virtual screen): shown only at the controls, the frame
// tinted over the gauge picture, the marker under the power, the whole 48 virtual pixels lower with
// touch controls.
TEST_F(DemoCatapult, TheGaugeIsDrawnAtTheControlsWithItsMarkerUnderThePower) {
    auto* gauge = dynamic_cast<OriginalCatapultGauge*>(catapult_->find_child("Gauge"));
    ASSERT_NE(gauge, nullptr);
    EXPECT_FALSE(gauge->showing());
    wolf_->set_global_position(catapult_->global_position() + Vec3(1.8f, 0.05f, -0.3f));
    tree_.run_frames(5);
    ASSERT_TRUE(catapult_->interact(*wolf_));
    tree_.run_frames(2);
    ASSERT_TRUE(gauge->showing());
    constexpr float SCALE = 2.0f;
    const struct { float power; bool touch; float x, top; } cases[] = {
        {0, false, 24, 0}, {1024, false, 108, 0}, {1024, true, 108, 48}};
    for (const auto& c : cases) {
        if (c.touch) tree_.add_singleton(std::make_unique<FakeTouch>());
        catapult_->adjust_power((c.power - catapult_->power()) / OriginalCatapult::POWER_RATE, 1.0);
        engine::Canvas canvas(engine::Vec2(1024, 480));
        gauge->draw_gauge(canvas);
        const auto pictures = canvas.commands_of(engine::CanvasCommand::Kind::Texture);
        ASSERT_EQ(pictures.size(), 2u) << c.power;
        EXPECT_EQ(pictures[0]->rect.position, engine::Vec2(0, 8 + c.top) * SCALE) << "the frame";
        EXPECT_EQ(pictures[0]->color, engine::Color(0.5f, 0.5f, 1.0f, 1.0f));
        EXPECT_EQ(pictures[1]->rect.position, engine::Vec2(8, 16 + c.top) * SCALE) << "the gauge";
        EXPECT_EQ(pictures[0]->rect.size, pictures[1]->rect.size + engine::Vec2(16 * SCALE));
        const auto marker = canvas.commands_of(engine::CanvasCommand::Kind::Polygon);
        ASSERT_EQ(marker.size(), 1u);
        ASSERT_EQ(marker[0]->points.size(), 3u);
        EXPECT_EQ(marker[0]->points[0], engine::Vec2(c.x, 39 + c.top) * SCALE) << c.power;
        EXPECT_EQ(marker[0]->color, engine::Color(0, 0, 0, 1));
    }
}

// The wolf walks with a lifted rock over its head (its carrying walk reads the rock's carrier).
TEST_F(DemoCatapult, TheWolfWalksCarryingARock) {
    wolf_->set_global_position(rock_->global_position() + Vec3(0, 0.05f, -0.9f));
    tree_.run_frames(5);
    ASSERT_TRUE(rock_->interact(*wolf_));
    tree_.run_frames(90);
    ASSERT_EQ(rock_->carried_by(), wolf_);
    const Vec3 before = wolf_->global_position();
    engine::Input& input = tree_.service<engine::Input>();
    engine::InputScript script;
    script.press(input.physics_steps_done() + 1, "move_backward");
    script.release(input.physics_steps_done() + 40, "move_backward");
    input.set_replay(std::move(script));
    tree_.run_frames(45);
    const Vec3 after = wolf_->global_position(), rock = rock_->global_position();
    EXPECT_GT(glm::length(after - before), 2.0f);
    EXPECT_EQ(rock_->carried_by(), wolf_);
    EXPECT_LT(std::hypot(rock.x - after.x, rock.z - after.z), 0.8f);
    EXPECT_GT(rock.y, after.y + 0.3f) << "held up, not dragged";
}

// The stair's top step stands by the bucket: a rock put down from it, facing the bucket, lands in it.
TEST_F(DemoCatapult, ARockPutDownFromTheStairsTopLandsInTheBucket) {
    wolf_->set_global_position(rock_->global_position() + Vec3(0, 0.05f, -0.9f));
    tree_.run_frames(5);
    ASSERT_TRUE(rock_->interact(*wolf_));
    tree_.run_frames(90);
    ASSERT_EQ(rock_->carried_by(), wolf_);
    wolf_->set_global_position(Vec3(17.0f, 2.05f, -11.0f));
    wolf_->set_skeleton_yaw(-float(M_PI) / 2.0f);   // facing -x, the bucket
    tree_.run_frames(10);
    ASSERT_TRUE(rock_->interact(*wolf_));
    tree_.run_frames(90);
    EXPECT_EQ(rock_->carried_by(), nullptr);
    const auto load = catapult_->scan_bucket(false);
    ASSERT_EQ(load.size(), 1u);
    EXPECT_EQ(load.front(), rock_);
}

// A rock the wolf puts down from inside the bucket drops onto the plate beside it, which fires the
// catapult with the wolf in it: the wolf flies over the wall.
TEST_F(DemoCatapult, ARockDroppedFromTheBucketOntoThePlateThrowsTheWolf) {
    wolf_->set_global_position(other_->global_position() + Vec3(0, 0.05f, -0.9f));
    tree_.run_frames(5);
    ASSERT_TRUE(other_->interact(*wolf_));
    tree_.run_frames(90);
    ASSERT_EQ(other_->carried_by(), wolf_);
    wolf_->set_global_position(in_bucket());
    wolf_->set_skeleton_yaw(-float(M_PI) / 2.0f);   // facing -x, the plate below
    tree_.run_frames(10);
    ASSERT_EQ(catapult_->state(), OriginalCatapult::State::IDLE);
    ASSERT_TRUE(other_->interact(*wolf_));
    for (int i = 0; i < 200 && catapult_->projectile() != wolf_; ++i) tree_.run_frames(1);
    ASSERT_EQ(catapult_->projectile(), wolf_);
    EXPECT_TRUE(button_->pressed);
    fly();
    tree_.run_frames(60);
    EXPECT_GT(wolf_->global_position().z, WALL_FAR_SIDE);
}

}  // namespace
}  // namespace woolbane
