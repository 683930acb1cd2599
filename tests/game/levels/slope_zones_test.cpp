// The slope zones with the real wolf on a steep ramp: the slide's kinematics, what starts and what ends
// a slide, seesaw boards, and free sheep sliding down.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "contracts/slope_sheep.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "game/player/wolf_fixture.h"
#include "levels/original_slope_zones.h"
#include "contracts/seesaw_surface.h"

namespace wolf_test {
namespace {

using woolbane::OriginalSlopeZones;
using nlohmann::json;

constexpr float SLOPE_DEGREES = 30.0f;
constexpr float RAMP_HALF_LENGTH = 10.0f;

// A seesaw board: a flat static body that answers as a board.
class FakeBoard : public StaticBody, public woolbane::SeesawSurface {
public:
    FakeBoard() : StaticBody("Board") {}
    bool covers(const Vec3&, float) const override { return true; }
    float surface_height(const Vec3&) const override { return 0.0f; }
    Vec3 slide_velocity() const override { return moving; }
    bool free_tilt() const override { return free; }
    Vec3 moving{0.0f};
    bool free = false;
};

class FakeSheep : public CharacterBody, public woolbane::SlopeSheep {
public:
    FakeSheep() : CharacterBody("Sheep") { add_shape(Shape::capsule(0.3f, 1.0f), Transform(Basis(1.0f), Vec3(0, 0.5f, 0))); }
    bool carried() const override { return is_carried; }
    bool dead() const override { return is_dead; }
    bool in_seesaw_flight() const override { return flying; }
    double slope_fall_time() const override { return fall_time; }
    void set_slope_fall_time(double s) override { fall_time = s; }
    void set_last_floor_y(float y) override { floor_y = y; }
    std::string idle_clip() const override { return idle; }
    void loop_idle(const std::string& clip) override { idle = clip; }
    bool is_carried = false, is_dead = false, flying = false;
    double fall_time = 0.0;
    float floor_y = -99.0f;
    std::string idle = "stand3";
};

class SlopeZonesTest : public WolfWorld {
protected:
    // A ramp descending toward +x, its top at x = -8.66 (5 m up) and its foot at x = 8.66, with flat
    // ground beyond the foot; the slide box covers the ramp.
    void SetUp() override {
        WolfWorld::SetUp();
        const float a = SLOPE_DEGREES * PI / 180.0f;
        auto ramp = std::make_unique<StaticBody>("Ramp");
        ramp->add_shape(Shape::box(Vec3(RAMP_HALF_LENGTH, 0.5f, 4.0f)));
        ramp->set_rotation(Vec3(0, 0, -a));
        scene->add_child(std::move(ramp));
        normal = Vec3(std::sin(a), std::cos(a), 0.0f);
        foot_x = RAMP_HALF_LENGTH * std::cos(a);
        add_box(Vec3(foot_x + 20.0f, -RAMP_HALF_LENGTH * std::sin(a) - 0.5f, 0), Vec3(20, 0.5f / std::cos(a), 4), "Flat");
    }

    // The zones with one slide box over the ramp (or the given boxes).
    OriginalSlopeZones* add_zones(json boxes = json()) {
        if (boxes.is_null()) boxes = json::array({raw_box(Vec3(-9, -7, -4), Vec3(foot_x - 0.3f, 7, 4))});
        auto made = std::make_unique<OriginalSlopeZones>();
        made->set_data({{"slide_boxes", boxes}}, "slopes.json");
        zones = static_cast<OriginalSlopeZones*>(scene->add_child(std::move(made)));
        return zones;
    }
    // The height of the ramp's top at x.
    float ramp_top(float x) const {
        const float a = SLOPE_DEGREES * PI / 180.0f;
        return -std::tan(a) * x + 0.5f / std::cos(a);
    }
    // The wolf on the ramp near its top, sliding.
    void start_slide() {
        add_wolf(Vec3(-6.0f, ramp_top(-6.0f) + 0.05f, 0.0f),
                 test_clips(0.3f, {{"slope_slide", 0.8f}, {"sheep_carry_slide", 0.8f}}));
        add_zones();
        ASSERT_GT(steps_until(WolfState::SLOPE_SLIDE, 20), 0);
        ASSERT_TRUE(zones->active);
    }

    Vec3 normal{0.0f};
    float foot_x = 0.0f;
    OriginalSlopeZones* zones = nullptr;
};

TEST_F(SlopeZonesTest, TheSlideVelocityFollowsTheSlope) {
    const Vec3 n45 = glm::normalize(Vec3(0, 1, 1));   // downhill toward +z
    struct Case {
        const char* name;
        Vec3 steering;
        double time;
        bool carrying;
        Vec3 expected;
    };
    const Case cases[] = {
        // Pull 1 m/s straight down, along the 45-degree ground: half of it forward, half down, then
        // pressed 1.2 m/s into the slope.
        {"start", Vec3(0), 0.0, false, Vec3(0, -0.5f - 1.2f, 0.5f)},
        {"after a second", Vec3(0), 1.0, false, Vec3(0, -7.5f - 1.2f, 7.5f)},
        {"carrying, after a second", Vec3(0), 1.0, true, Vec3(0, -11.0f - 1.2f, 11.0f)},
        // Pull capped at 80: 40 forward held to 12, 40 down held to -20.
        {"long", Vec3(0), 10.0, false, Vec3(0, -20.0f, 12.0f)},
        {"steered across", Vec3(1, 0, 0), 0.0, false, Vec3(6.0f, -0.5f - 1.2f, 0.5f)},
        {"steered across, carrying", Vec3(-1, 0, 0), 0.0, true, Vec3(-4.5f, -1.0f - 1.2f, 1.0f)},
        {"steered hard across", Vec3(1, 0, 0), 3.0, false, Vec3(6.0f, -20.0f, 12.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3 v = OriginalSlopeZones::slide_velocity(c.steering, n45, c.time, c.carrying);
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
    }
    // Flat across the slope: the pull has nothing to pull along, only the press into the ground.
    const Vec3 flat = OriginalSlopeZones::slide_velocity(Vec3(0), Vec3(0, 1, 0), 2.0, false);
    EXPECT_NEAR(glm::length(flat - Vec3(0, -1.2f, 0)), 0.0f, 1e-5f);
}

TEST_F(SlopeZonesTest, TheWolfSlidesDownTheRampAndStopsOnTheFlat) {
    start_slide();
    EXPECT_EQ(wolf->current_clip(), "slope_slide");
    const float x0 = wolf->global_position().x;
    steps(20);
    const float x1 = wolf->global_position().x;
    EXPECT_GT(x1, x0 + 0.3f);                        // downhill
    EXPECT_NEAR(wolf->global_position().y, ramp_top(x1), 0.15f);   // on the ramp
    EXPECT_NEAR(zones->slope_time, 21.0 / 60.0, 1e-3);
    EXPECT_NEAR(wolf->coyote_remaining, wolf->coyote_time, 1e-6f);
    EXPECT_FALSE(wolf->jump_origin_y);
    steps(20);
    EXPECT_GT(wolf->global_position().x - x1, 1.5f * (x1 - x0));   // faster the longer it slides
    // Turned toward where it goes: +x is the yaw atan2(1, 0).
    EXPECT_NEAR(engine::math::wrap_angle(wolf->skeleton_yaw() - PI / 2), 0.0f, 0.05f);

    // Out of the slide box onto the flat ground: the slide ends and the wolf stands or falls.
    int n = 0;
    while (wolf->current_state() == WolfState::SLOPE_SLIDE && n++ < 200) steps(1);
    EXPECT_LT(n, 200);
    EXPECT_FALSE(zones->active);
    EXPECT_EQ(zones->slope_time, 0.0);
    EXPECT_GT(wolf->global_position().x, foot_x - 1.0f);
}

// Each condition ends a slide in the step it holds: the wolf stands when on the floor, else falls.
TEST_F(SlopeZonesTest, WhatEndsASlide) {
    struct Case {
        const char* name;
        std::function<void()> apply;
    };
    const Case cases[] = {
        {"cinematic lock", [this] { wolf->set_cinematic_controls_locked(true); }},
        {"launch lock", [this] { wolf->set_launch_controls_locked(true); }},
        {"inventory lock", [this] { wolf->set_inventory_controls_locked(true); }},
        {"a death", [this] { wolf->write_state_directly(WolfState::PIT_FALL); }},
        {"a jump", [this] { wolf->write_state_directly(WolfState::JUMP); }},
        {"a ridden rocket", [this] { wolf->active_rocket = WeakRef<Node>(scene); }},
        {"a pushed rock", [this] { wolf->push_target = WeakRef<Node>(scene); }},
        {"off the ground", [this] { wolf->set_position(wolf->position() + Vec3(0, 1.0f, 0)); }},
        {"out of the box", [this] {
             zones->set_data({{"slide_boxes", json::array({raw_box(Vec3(20, -7, -4), Vec3(30, 7, 4))})}}, "slopes.json");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (wolf) wolf->queue_free();
        if (zones) zones->queue_free();
        steps(1);
        start_slide();
        c.apply();
        const WolfState before = wolf->current_state();
        EXPECT_FALSE(zones->step_player(*wolf, DT));
        EXPECT_FALSE(zones->active);
        EXPECT_EQ(zones->slope_time, 0.0);
        if (before == WolfState::SLOPE_SLIDE) {
            EXPECT_EQ(wolf->current_state(), wolf->is_on_floor() ? WolfState::IDLE : WolfState::FALL);
        } else {
            EXPECT_EQ(wolf->current_state(), before);   // a state of its own is left alone
        }
    }
}

TEST_F(SlopeZonesTest, AJumpOnTheSlopeIsTheWolfsOwn) {
    start_slide();
    InputScript s;
    s.press(0, "jump").release(2, "jump");
    play(s);
    steps(1);
    EXPECT_FALSE(zones->active);
    EXPECT_EQ(wolf->current_state(), WolfState::JUMP);
    // A jumping wolf never starts a slide.
    for (int i = 0; i < 8; ++i) {
        steps(1);
        EXPECT_FALSE(zones->active);
    }
}

TEST_F(SlopeZonesTest, ARespawnEndsTheSlide) {
    start_slide();
    wolf->checkpoint_position = Vec3(-6.0f, ramp_top(-6.0f) + 0.05f, 0.0f);
    wolf->respawn_at_checkpoint();
    EXPECT_FALSE(zones->active);
    EXPECT_EQ(zones->slope_time, 0.0);
    EXPECT_NE(wolf->current_state(), WolfState::SLOPE_SLIDE);
}

TEST_F(SlopeZonesTest, LevelGroundAndSeesawBoards) {
    // Level ground inside a slide box never slides.
    add_box(Vec3(0, -0.5f, 30), Vec3(5, 0.5f, 5), "Level");
    add_wolf(Vec3(0, 0.01f, 30));
    add_zones(json::array({raw_box(Vec3(-5, -1, 25), Vec3(5, 3, 35))}));
    steps(30);
    EXPECT_FALSE(zones->active);
    EXPECT_EQ(wolf->current_state(), WolfState::IDLE);

    // A tilted board, outside every slide box, slides the wolf only when it tilts freely and moves.
    auto made = std::make_unique<FakeBoard>();
    made->add_shape(Shape::box(Vec3(5, 0.5f, 5)));
    made->set_rotation(Vec3(0, 0, -20.0f * PI / 180.0f));
    made->set_position(Vec3(0, 0, 60));
    auto* board = static_cast<FakeBoard*>(scene->add_child(std::move(made)));
    steps(1);
    const auto top = scene->world()->ext<PhysicsWorld>().intersect_ray(Vec3(0, 5, 60), Vec3(0, -5, 60), 1);
    ASSERT_TRUE(top && top->collider == board);
    struct Case {
        bool free;
        Vec3 moving;
        bool slides;
    };
    const Case cases[] = {{false, Vec3(0.3f, 0, 0), false}, {true, Vec3(0), false}, {true, Vec3(0.3f, 0, 0), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.free) + " " + std::to_string(c.moving.x));
        board->free = c.free;
        board->moving = c.moving;
        zones->active = false;
        wolf->set_state(WolfState::IDLE);
        wolf->set_position(top->point + Vec3(0, 0.05f, 0));
        EXPECT_EQ(zones->step_player(*wolf, DT), c.slides);
        EXPECT_EQ(zones->active, c.slides);
    }
}

TEST_F(SlopeZonesTest, FreeSheepSlideDownTheSlope) {
    add_zones();
    auto* sheep = static_cast<FakeSheep*>(scene->add_child(std::make_unique<FakeSheep>()));
    auto place = [&] { sheep->set_position(Vec3(-4.0f, ramp_top(-4.0f) + 0.05f, 0.0f)); };
    place();
    steps(1);
    struct Case {
        const char* name;
        std::function<void()> apply;
    };
    const Case refused[] = {
        {"carried", [&] { sheep->is_carried = true; }},
        {"dead", [&] { sheep->is_dead = true; }},
        {"in a seesaw flight", [&] { sheep->flying = true; }},
        {"outside the boxes", [&] { sheep->set_position(Vec3(20, 0, 0)); }},
        {"off the ground", [&] { sheep->set_position(sheep->position() + Vec3(0, 1, 0)); }},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        place();
        c.apply();
        EXPECT_FALSE(zones->step_sheep(*sheep, DT));
        sheep->is_carried = sheep->is_dead = sheep->flying = false;
    }
    EXPECT_EQ(sheep->fall_time, 0.0);
    EXPECT_EQ(sheep->idle, "stand3");

    // Straight down the slope at 7.5 m/s and more, along the ground.
    place();
    const float x0 = sheep->global_position().x;
    ASSERT_TRUE(zones->step_sheep(*sheep, DT));
    EXPECT_NEAR(sheep->fall_time, DT, 1e-9);
    EXPECT_EQ(sheep->idle, "stand1");
    EXPECT_NEAR(sheep->floor_y, sheep->global_position().y, 1e-6f);
    const float speed = 7.5f + 15.0f * float(DT);
    const float a = SLOPE_DEGREES * PI / 180.0f;
    EXPECT_NEAR(sheep->global_position().x - x0, speed * std::sin(a) * std::cos(a) * float(DT), 2e-3f);
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(zones->step_sheep(*sheep, DT)) << i;
    EXPECT_NEAR(glm::length(sheep->velocity), 14.0f * std::sin(a), 0.3f);   // the fall is held to 14 m/s
}

// Ground flatter than a normal y of 0.97 never slides a sheep, and a seesaw board never does.
TEST_F(SlopeZonesTest, SheepDoNotSlideOnGentleGroundOrBoards) {
    auto gentle = std::make_unique<StaticBody>("Gentle");
    gentle->add_shape(Shape::box(Vec3(5, 0.5f, 5)));
    gentle->set_rotation(Vec3(0, 0, -10.0f * PI / 180.0f));   // normal y 0.985
    gentle->set_position(Vec3(0, -0.5f, 40));
    scene->add_child(std::move(gentle));
    auto board = std::make_unique<FakeBoard>();
    board->free = true;
    board->moving = Vec3(1, 0, 0);
    board->add_shape(Shape::box(Vec3(5, 0.5f, 5)));
    board->set_rotation(Vec3(0, 0, -30.0f * PI / 180.0f));
    board->set_position(Vec3(0, -0.5f, 60));
    scene->add_child(std::move(board));
    add_zones(json::array({raw_box(Vec3(-5, -5, 35), Vec3(5, 5, 65))}));
    auto* sheep = static_cast<FakeSheep*>(scene->add_child(std::make_unique<FakeSheep>()));
    for (float z : {40.0f, 60.0f}) {
        SCOPED_TRACE(z);
        const auto hit = scene->world()->ext<PhysicsWorld>().intersect_ray(Vec3(0, 5, z), Vec3(0, -5, z), 1);
        ASSERT_TRUE(hit);
        sheep->set_position(hit->point + Vec3(0, 0.05f, 0));
        steps(1);
        EXPECT_FALSE(zones->step_sheep(*sheep, DT));
    }
}

}  // namespace
}  // namespace wolf_test
