// The catapult with the real wolf: the throw axis, records it cannot be built from, the power's arc and
// a throw straight up, winding the power, the switch's edge and a crowded bucket, the empty swing, a
// flight through anything up and stopped on the way down, the wolf flown with its sheep, the landing
// search, the gauge's marker, and the real button firing the real catapult with a real rock at a guard.
#include <cmath>
#include <functional>

#include "data/catapult_record.h"
#include "engine/render/camera.h"
#include "text/game_localization.h"
#include "cinematics/camera_shot_maker.h"
#include "contracts/camera_shot_factory.h"
#include "mechanics/original_catapult.h"
#include "mechanics/original_catapult_gauge.h"
#include "mechanics/original_pressure_button.h"
#include "catapult_fixture.h"

namespace wolf_test {
namespace {

using woolbane::CatapultRecord;
using woolbane::OriginalCatapult;
using woolbane::OriginalCatapultGauge;
using woolbane::OriginalPressureButton;
using CState = OriginalCatapult::State;

// A catapult at the origin throwing toward +x: its arm base 0.5 m up, three 1 m segments, a bucket
// 0.8 x 0.3 x 0.8, the controls 1.5 m behind it, and an arc from the bucket over (8, 6) to (14, 0).
json catapult_record(Vec3 start = Vec3(3, 1.5f, 0), Vec3 end = Vec3(14, 0, 0)) {
    return {{"res", 56},
            {"pos", {0, 0, 0}},
            {"rot", {0, 0, 0}},
            {"props", {{"0x10", 50}, {"0x20", 0}}},
            {"arm_lengths", {1.0, 1.0, 1.0}},
            {"model_boxes", json::array({{{"flags", 0}, {"min", {0, 0, 0}}, {"max", {10, 10, 10}}},
                                         raw_box_of(Vec3(-0.4f, 0, -0.4f), Vec3(0.4f, 0.3f, 0.4f))})},
            {"activation", json::array({raw_box_of(Vec3(-2, 0, -0.5f), Vec3(-1, 1, 0.5f))})},
            {"trajectory", json::array({raw_at(start), raw_at(Vec3(8, 6, 0)), raw_at(end)})},
            {"max_throw_offset", 2.0}};
}

class Catapult : public CatapultWorld {
protected:
    OriginalCatapult* add_catapult(const json& record = catapult_record(), Vec3 at = Vec3(0.0f)) {
        json flagged = record;
        flagged["model_boxes"][1]["flags"] = 1;
        auto made = std::make_unique<OriginalCatapult>();
        made->apply_settings({{"definition", flagged}});
        made->set_position(at);
        made->set_meta("original_resource", int64_t(56));
        catapult = static_cast<OriginalCatapult*>(scene->add_child(std::move(made)));
        steps(2);
        return catapult;
    }
    // The top centre of the bucket.
    Vec3 in_bucket() const {
        const auto& box = catapult->bucket_box();
        return Vec3((box.lower.x + box.upper.x) * 0.5f, box.upper.y + 0.005f, (box.lower.z + box.upper.z) * 0.5f);
    }
    void hold(const char* action, int from, int to) {
        InputScript s;
        s.press(from, action).release(to, action);
        play(s);
    }
    OriginalCatapult* catapult = nullptr;
};

TEST_F(Catapult, TheYawPutsTheBucketOnOneOfFourSides) {
    const std::pair<double, Vec3> cases[] = {{0, Vec3(1, 0, 0)},    {30, Vec3(1, 0, 0)},   {1024, Vec3(0, 0, 1)},
                                             {2048, Vec3(-1, 0, 0)}, {3072, Vec3(0, 0, -1)}, {2500, Vec3(1, 0, 0)},
                                             {4096 + 1024, Vec3(0, 0, 1)}};
    for (const auto& [yaw, side] : cases) EXPECT_EQ(OriginalCatapult::bucket_direction(yaw), side) << yaw;
}

TEST_F(Catapult, ARecordWithoutItsArcArmOrBucketCannotBuildOne) {
    json good = catapult_record();
    good["model_boxes"][1]["flags"] = 1;
    struct Case {
        const char* what;
        std::function<void(json&)> spoil;
        const char* fault;
    };
    const Case cases[] = {
        {"a good record", [](json&) {}, ""},
        {"two trajectory points", [](json& r) { r["trajectory"].erase(2); }, "trajectory"},
        {"a point of two numbers", [](json& r) { r["trajectory"][1] = {1, 2}; }, "trajectory"},
        {"two arm lengths", [](json& r) { r["arm_lengths"] = {1, 1}; }, "arm_lengths"},
        {"no flagged box", [](json& r) { r["model_boxes"][1]["flags"] = 2; }, "model_boxes"},
        {"no boxes", [](json& r) { r.erase("model_boxes"); }, "model_boxes"},
    };
    for (const Case& c : cases) {
        json record = good;
        c.spoil(record);
        EXPECT_EQ(CatapultRecord::catapult_fault(record), c.fault) << c.what;
    }
}

TEST_F(Catapult, ThePowerMovesTheMiddleAndEndAlongTheThrow) {
    add_floor();
    const std::pair<float, float> cases[] = {{512.0f, 0.0f}, {0.0f, -2.0f}, {1024.0f, 2.0f}};
    for (const auto& [power, shift] : cases) {
        add_catapult();
        OriginalSmallRock* rock = add_rock(Vec3(0, 0, 20));
        catapult->adjust_power(power / OriginalCatapult::POWER_RATE, 1.0);
        ASSERT_FLOAT_EQ(catapult->power(), power);
        rock->set_global_position(in_bucket());
        ASSERT_TRUE(catapult->launch());
        EXPECT_EQ(catapult->projectile(), rock);
        EXPECT_NEAR(catapult->flight_middle().x, 8.0f + shift, 1e-3f) << power;
        EXPECT_NEAR(catapult->flight_middle().y, 6.0f, 1e-3f) << power;
        EXPECT_NEAR(catapult->flight_end().x, 14.0f + shift, 1e-3f) << power;
        catapult->queue_free();
        rock->queue_free();
        steps(1);
    }
}

// The arc's start right above its end: no direction to move along, so the power moves nothing and the
// arc stays finite.
TEST_F(Catapult, AThrowStraightUpIgnoresThePower) {
    add_floor();
    add_catapult(catapult_record(Vec3(14, 3, 0), Vec3(14, 0, 0)));
    OriginalSmallRock* rock = add_rock(Vec3(0, 0, 20));
    catapult->adjust_power(1.0f, 10.0);
    rock->set_global_position(in_bucket());
    ASSERT_TRUE(catapult->launch());
    EXPECT_NEAR(catapult->flight_middle().x, 8.0f, 1e-3f);
    EXPECT_NEAR(catapult->flight_end().x, 14.0f, 1e-3f);
    EXPECT_FALSE(std::isnan(catapult->flight_end().z));
}

TEST_F(Catapult, TheWolfWindsThePowerFromNoneToFullInAbout284Seconds) {
    add_staged_wolf(Vec3(-1.5f, 0.01f, 0));
    add_catapult();
    ASSERT_TRUE(catapult->can_interact(*wolf));
    ASSERT_TRUE(catapult->interact(*wolf));
    EXPECT_EQ(catapult->state(), CState::OPERATED);
    EXPECT_TRUE(wolf->tutorial_movement_locked());
    EXPECT_FLOAT_EQ(catapult->arm_angle(), 3680.0f);
    hold("move_right", 0, 400);
    steps(170);
    EXPECT_LT(catapult->power(), 1024.0f);
    EXPECT_EQ(wolf->current_clip(), "catapult_turn");
    steps(2);
    EXPECT_FLOAT_EQ(catapult->power(), 1024.0f);
    EXPECT_FLOAT_EQ(catapult->arm_angle(), 4000.0f);
    // A press of the action key lets go.
    InputScript s;
    s.press(0, "action").release(1, "action");
    play(s);
    steps(2);
    EXPECT_EQ(catapult->state(), CState::IDLE);
    EXPECT_FALSE(wolf->tutorial_movement_locked());
}

// The action key's press reaches the catapult before its own step in that same step (the wolf's
// action handling runs first): that press takes the controls and does not let go of them again.
class ActionKey : public Node3D {
public:
    ActionKey() : Node3D("ActionKey") {}
    OriginalCatapult* catapult = nullptr;
    woolbane::WolfBody* wolf = nullptr;

protected:
    void on_enter_tree() override {
        Node3D::on_enter_tree();
        set_physics_process_priority(-100);
        set_physics_process(true);
    }
    void physics_process(double) override {
        if (wolf->action_just_pressed("action") && catapult->can_interact(*wolf)) catapult->interact(*wolf);
    }
};

TEST_F(Catapult, ThePressThatTakesTheControlsDoesNotLetGoOfThem) {
    add_staged_wolf(Vec3(-1.5f, 0.01f, 0));
    add_catapult();
    auto* key = static_cast<ActionKey*>(scene->add_child(std::make_unique<ActionKey>()));
    key->catapult = catapult;
    key->wolf = wolf;
    InputScript s;
    s.press(0, "action").release(1, "action").press(30, "action").release(31, "action");
    play(s);
    steps(10);
    EXPECT_EQ(catapult->state(), CState::OPERATED);
    steps(30);
    EXPECT_EQ(catapult->state(), CState::IDLE);   // the second press lets go
}

TEST_F(Catapult, OnlyASwitchTurningOnWhileIdleFiresAndAnEmptyArmSwingsAndComesBack) {
    add_staged_wolf(Vec3(-6, 0.01f, 0));
    add_catapult();
    engine::Node& button = *scene;
    catapult->set_switch(button, true);
    ASSERT_EQ(catapult->state(), CState::THROW);
    EXPECT_FALSE(catapult->holding_wolf());
    catapult->set_switch(button, false);
    catapult->set_switch(button, true);   // mid-swing: stored, not fired
    int swing = 0, back = 0;
    while (catapult->state() == CState::THROW && swing < 300) ++swing, steps(1);
    while (catapult->state() == CState::ARM_RETURN && back < 300) ++back, steps(1);
    EXPECT_NEAR(swing * DT, 2.048, 2 * DT);
    EXPECT_NEAR(back * DT, 1.024, 2 * DT);
    EXPECT_EQ(catapult->state(), CState::IDLE);
    catapult->set_switch(button, true);   // still on: no edge
    EXPECT_EQ(catapult->state(), CState::IDLE);

    // Two rocks in the bucket: refused, and the held switch fires only after going off and on again.
    OriginalSmallRock* a = add_rock(Vec3(0, 0, 20));
    OriginalSmallRock* b = add_rock(Vec3(0, 0, 22));
    catapult->set_switch(button, false);
    a->set_global_position(in_bucket() + Vec3(-0.2f, 0, 0));
    b->set_global_position(in_bucket() + Vec3(0.2f, 0, 0));
    catapult->set_switch(button, true);
    EXPECT_EQ(catapult->state(), CState::IDLE);
    b->set_global_position(Vec3(0, 0, 22));
    catapult->set_switch(button, true);
    EXPECT_EQ(catapult->state(), CState::IDLE);
    catapult->set_switch(button, false);
    catapult->set_switch(button, true);
    EXPECT_EQ(catapult->state(), CState::THROW);
    EXPECT_EQ(catapult->projectile(), a);
}

// The wolf with a sheep in its arms flies from the bucket on "sheep_carry_fall" through a wall on the
// way up, takes 90 steps, and lands falling with a quarter second's grace over the void.
TEST_F(Catapult, TheWolfFliesThroughAnythingUpAndLandsFalling) {
    add_floor();
    add_staged_wolf(Vec3(-6, 0.01f, 0));
    add_catapult();
    add_box(Vec3(5, 3, 0), Vec3(0.2f, 3, 3));   // in the rising half
    wolf->carried_sheep = engine::WeakRef<engine::Node>(scene);
    wolf->set_global_position(in_bucket());
    steps(2);
    ASSERT_TRUE(catapult->launch());
    EXPECT_EQ(catapult->projectile(), wolf);
    EXPECT_EQ(wolf->catapult_motion_owner.get(), catapult);
    EXPECT_EQ(wolf->current_clip(), "sheep_carry_fall");
    EXPECT_TRUE(catapult->holding_wolf());
    int flight = 0;
    while (catapult->projectile() && flight < 200) ++flight, steps(1);
    EXPECT_EQ(flight, 90);
    EXPECT_NEAR(wolf->global_position().x, 12.0f, 0.3f);   // power 0: 2 m short of the data
    EXPECT_EQ(wolf->current_state(), WolfState::FALL);
    EXPECT_EQ(wolf->catapult_motion_owner.get(), nullptr);
    EXPECT_GT(wolf->jump_void_grace, 0.2f);
    wolf->carried_sheep.reset();
}

TEST_F(Catapult, AFallingFlightEndsAtItsFirstContactAndTheRockShatters) {
    add_floor();
    add_catapult();
    add_box(Vec3(11, 1, 0), Vec3(0.2f, 1, 3));   // in the falling half
    OriginalSmallRock* rock = add_rock(Vec3(0, 0, 20));
    rock->set_global_position(in_bucket());
    ASSERT_TRUE(catapult->launch());
    int flight = 0;
    while (catapult->projectile() && flight < 200) ++flight, steps(1);
    EXPECT_LT(flight, 90);
    EXPECT_LT(rock->global_position().x, 11.0f);
    EXPECT_TRUE(rock->shattered() || rock->global_position() == rock->home());
}

TEST_F(Catapult, ALandingSpotBlocked21TimesIs105MetresAside) {
    add_floor();
    add_catapult();
    OriginalSmallRock* rock = add_rock(Vec3(0, 0, 20));
    // A long wall of the level along the search, its blocks marked as level objects.
    for (int i = 0; i < 22; ++i) add_box(Vec3(14, 0.2f, -0.5f * float(i)), Vec3(0.5f, 0.3f, 0.5f))->set_meta("original_class", std::string("Wall"));
    const Vec3 spot = catapult->find_free_landing_spot(*rock, Vec3(14, 0.2f, 0));
    EXPECT_NEAR(spot.z, -10.5f, 1e-4f);
    EXPECT_NEAR(spot.x, 14.0f, 1e-4f);
    // The same wall as plain statics counts as nothing.
    EXPECT_NEAR(catapult->find_free_landing_spot(*rock, Vec3(30, 0.2f, 0)).z, 0.0f, 1e-4f);
}

TEST_F(Catapult, TheGaugeMarkerFollowsThePower) {
    const struct { float power; bool touch; float x, tip; } cases[] = {
        {0, false, 24, 39}, {1024, false, 108, 39}, {512, false, 66, 39}, {0, true, 24, 87}};
    for (const auto& c : cases) {
        const auto m = OriginalCatapultGauge::marker(c.power, c.touch);
        EXPECT_EQ(m[0], engine::Vec2(c.x, c.tip)) << c.power;
        EXPECT_EQ(m[1], engine::Vec2(c.x + 4, c.tip + 10)) << c.power;
        EXPECT_EQ(m[2], engine::Vec2(c.x - 4, c.tip + 10)) << c.power;
    }
}

// The wolf steps onto the real plate; the real catapult throws the real rock in its bucket, which
// lands by the guard and knocks it out.
TEST_F(Catapult, TheButtonFiresTheCatapultAndTheRockKnocksOutTheGuard) {
    add_floor();
    add_staged_wolf(Vec3(-6, 0.01f, 0));
    add_catapult();
    auto made = std::make_unique<OriginalPressureButton>();
    made->apply_settings({{"definition", {{"res", 24},
                                          {"boxes", json::array({raw_box_of(Vec3(-0.5f, 0, -0.5f), Vec3(0.5f, 0.4f, 0.5f))})},
                                          {"targets", json::array({56})}}}});
    auto* button = static_cast<OriginalPressureButton*>(scene->add_child(std::move(made)));
    button->set_global_position(Vec3(-6, 0, 6));
    CrushedGuard* guard = add_guard(Vec3(12.5f, 0, 0));   // power 0 lands 2 m short of the data
    OriginalSmallRock* rock = add_rock(Vec3(0, 0, 20));
    rock->set_global_position(in_bucket());
    steps(5);
    ASSERT_EQ(catapult->state(), CState::IDLE);
    wolf->set_global_position(Vec3(-6, 0.01f, 6));
    steps(2);
    ASSERT_TRUE(button->pressed);
    EXPECT_EQ(catapult->state(), CState::THROW);
    EXPECT_EQ(catapult->projectile(), rock);
    steps(100);
    EXPECT_EQ(catapult->projectile(), nullptr);
    EXPECT_LT(glm::length(rock->global_position() - rock->home()), 0.02f);   // broken and home again
    EXPECT_EQ(guard->hits.size(), 1u);
}

// The item lab's catapult stands away from its data position: the controls, the arc and the shot's eye
// move with it by the fixture offset, and the bucket hangs from where the catapult stands.
TEST_F(Catapult, PlacedOffItsDataTheControlsArcAndShotMoveByTheOffset) {
    const Vec3 offset(6.0f, 0.0f, -4.0f);
    json record = catapult_record();
    record["camera"] = {{"eye", raw_at(Vec3(0, 5, -6))}, {"focal", 384}};
    add_staged_wolf(Vec3(-1.5f, 0.01f, 0) + offset);
    add_catapult(record);
    const Vec3 bucket_at_data = in_bucket();
    catapult->queue_free();
    steps(1);
    add_catapult(record, offset);
    EXPECT_EQ(catapult->fixture_offset(), offset);
    EXPECT_LT(glm::length(in_bucket() - (bucket_at_data + offset)), 1e-4f);

    const std::pair<Vec3, bool> controls[] = {{Vec3(-1.5f, 0.01f, 0), false}, {Vec3(-1.5f, 0.01f, 0) + offset, true}};
    for (const auto& [where, reached] : controls) {
        wolf->set_global_position(where);
        steps(3);
        EXPECT_EQ(catapult->can_interact(*wolf), reached) << where.x;
    }

    woolbane::CameraShotFactory::install(&woolbane::CameraShotMaker::make);
    woolbane::GameLocalization::camera_assists_enabled();
    woolbane::GameLocalization::camera_assists = true;
    wolf->set_global_position(Vec3(-10, 0.01f, 10));
    OriginalSmallRock* rock = add_rock(Vec3(0, 0, 20));
    catapult->adjust_power(OriginalCatapult::DATA_POWER / OriginalCatapult::POWER_RATE, 1.0);
    rock->set_global_position(in_bucket());
    ASSERT_TRUE(catapult->launch());
    EXPECT_LT(glm::length(catapult->flight_middle() - (Vec3(8, 6, 0) + offset)), 1e-3f);
    EXPECT_LT(glm::length(catapult->flight_end() - (Vec3(14, 0, 0) + offset)), 1e-3f);
    auto* shot = dynamic_cast<engine::Camera*>(catapult->shot());
    ASSERT_NE(shot, nullptr);
    EXPECT_LT(glm::length(shot->global_position() - (Vec3(0, 5, -6) + offset)), 1e-3f);
    EXPECT_TRUE(shot->is_current());
    woolbane::CameraShotFactory::install(nullptr);
    woolbane::GameLocalization::camera_assists = false;
}

// The shot's record needs an eye of three numbers and a focal above 0; without one the catapult throws
// all the same, with no shot.
TEST_F(Catapult, AShotRecordWithoutItsEyeOrFocalMakesNoShot) {
    woolbane::CameraShotFactory::install(&woolbane::CameraShotMaker::make);
    woolbane::GameLocalization::camera_assists_enabled();
    woolbane::GameLocalization::camera_assists = true;
    const std::pair<const char*, json> cases[] = {
        {"a good shot", {{"eye", {0, -500, 600}}, {"focal", 384}}},
        {"no eye", {{"focal", 384}}},
        {"an eye of two numbers", {{"eye", {0, -500}}, {"focal", 384}}},
        {"a focal of 0", {{"eye", {0, -500, 600}}, {"focal", 0}}},
        {"a focal of text", {{"eye", {0, -500, 600}}, {"focal", "384"}}},
    };
    add_staged_wolf(Vec3(-6, 0.01f, 0));
    for (const auto& [what, camera] : cases) {
        json record = catapult_record();
        record["camera"] = camera;
        add_catapult(record);
        OriginalSmallRock* rock = add_rock(Vec3(0, 0, 20));
        rock->set_global_position(in_bucket());
        ASSERT_TRUE(catapult->launch()) << what;
        EXPECT_EQ(catapult->shot() != nullptr, camera.contains("eye") && camera["eye"].size() == 3 &&
                                                    camera["focal"].is_number() && camera["focal"].get<double>() > 0)
            << what;
        catapult->queue_free();
        rock->queue_free();
        steps(1);
    }
    woolbane::CameraShotFactory::install(nullptr);
    woolbane::GameLocalization::camera_assists = false;
}

}  // namespace
}  // namespace wolf_test
