// Swimming: the plunge by fall speed, the jump out and the rise under the line, the dive to the bottom,
// the press back to the line from above, leaving by the side, and the zone and clock the piranhas read.
#include <cmath>

#include "water_fixture.h"

namespace wolf_test {
namespace {

// A deep pool, top at y = 0 and bottom at y = -10, with nothing under it; ground only far away.
class Swimming : public WaterWorld {
protected:
    void SetUp() override {
        WaterWorld::SetUp();
        add_box(Vec3(40, -0.5f, 0), Vec3(10, 0.5f, 10), "FarGround");
        add_wolf(Vec3(40, 0.01f, 0));
        add_environment({water_box(Vec3(-10, -10, -10), Vec3(10, 0, 10))});
        steps(30);
    }
    float line() const { return -OriginalWaterMotion::SWIM_DEPTH; }
};

TEST_F(Swimming, ThePlungeLastsAsLongAsTheFallWasFast) {
    struct Case {
        float fall_speed;
        float sink_time;      // at entry
        double plunge_s;      // until sinking ends
        float depth;          // below the entry point when it ends
    };
    for (const Case c : {Case{25.0f, 20.0f / 15.0f, 4.0 / 9.0, -1.0f}, Case{20.0f, 20.0f / 15.0f, 4.0 / 9.0, -1.0f},
                         Case{15.0f, 1.0f, 1.0 / 3.0, 2.5f}, Case{0.0f, 0.0f, 0.0, 0.0f}}) {
        SCOPED_TRACE(c.fall_speed);
        swim().leave(*wolf);
        drop_at(Vec3(0, -0.5f, 0), Vec3(0, -c.fall_speed, 0));
        steps(1);
        ASSERT_EQ(wolf->current_state(), WolfState::SWIM);
        EXPECT_EQ(swim().elapsed, DT);
        EXPECT_NEAR(swim().sink_time + (c.sink_time > 0 ? 3.0f * float(DT) : 0.0f), c.sink_time, 1e-4f);
        if (c.fall_speed >= 20.0f) {
            EXPECT_NEAR(wolf->velocity.y, -15.0f * (c.sink_time - 3.0f * float(DT)), 1e-3f);
        }
        if (c.fall_speed == 0.0f) {
            // Walking in: no plunge at all.
            EXPECT_FALSE(swim().sinking);
            EXPECT_NEAR(wolf->velocity.y, 0.0f, 1e-4f);
            continue;
        }
        int n = 1;
        while (swim().sinking && n < 200) {
            steps(1);
            ++n;
        }
        EXPECT_NEAR(n * DT, c.plunge_s, 1.5 * DT);
        if (c.depth > 0.0f) {
            EXPECT_NEAR(-0.5f - wolf->global_position().y, c.depth, 0.2f);
        }
    }
}

TEST_F(Swimming, JumpAtTheLineLeavesTheWaterInAFullJumpAndBelowItRises) {
    struct Case {
        float below_line;
        bool jumps_out;
    };
    for (const Case c : {Case{0.0f, true}, Case{0.3f, false}}) {
        SCOPED_TRACE(c.below_line);
        swim().leave(*wolf);
        swimming_at(Vec3(0, line() - c.below_line, 0));
        wolf->set_global_position(Vec3(0, line() - c.below_line, 0));
        wolf->velocity = Vec3(0.0f);
        const float start = wolf->global_position().y;
        input().action_press("jump");
        steps(1);
        if (c.jumps_out) {
            EXPECT_EQ(wolf->current_state(), WolfState::JUMP);
            EXPECT_FALSE(swim().zone.has_value());
            input().action_release("jump");
            const float peak = peak_over(60);
            EXPECT_NEAR(peak - start, TovikController::JUMP_HEIGHT * wolf->jump_height_scale, 0.15f);
            // Falling back, the water catches the wolf again at its line.
            for (int i = 0; i < 120 && wolf->current_state() != WolfState::SWIM; ++i) steps(1);
            EXPECT_EQ(wolf->current_state(), WolfState::SWIM);
        } else {
            EXPECT_EQ(wolf->current_state(), WolfState::SWIM);
            steps(20);
            EXPECT_GT(wolf->global_position().y, start + 0.05f);
            EXPECT_LE(wolf->global_position().y, line() + 1e-3f);
            input().action_release("jump");
        }
    }
}

TEST_F(Swimming, ADiveWithTheRunKeyStopsJustAboveTheBottomNoseDown) {
    swimming_at(Vec3(0, line(), 0));
    input().action_press("run");
    float fastest = 0.0f;
    for (int i = 0; i < 600; ++i) {
        steps(1);
        fastest = std::min(fastest, wolf->velocity.y);
    }
    EXPECT_NEAR(wolf->global_position().y, -10.0f + OriginalWaterMotion::FLOOR_CLEARANCE, 1e-3f);
    EXPECT_GE(fastest, -OriginalWaterMotion::SWIM_SPEED - 1e-4f);
    EXPECT_FALSE(swim().surface_mode);
    input().action_release("run");
}

TEST_F(Swimming, AboveTheLineTheWolfIsPressedDownAtMostTwoMetresASecond) {
    swimming_at(Vec3(0, line(), 0));
    wolf->set_global_position(Vec3(0, -0.05f, 0));   // 0.85 m above the line, still in the box
    float fastest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        steps(1);
        fastest = std::min(fastest, wolf->velocity.y);
    }
    EXPECT_NEAR(fastest, -OriginalWaterMotion::PRESS_DOWN_MAX, 1e-3f);
    // Pressed below the line it drifts to a stop there: the water has no lift of its own.
    steps(60);
    EXPECT_LT(wolf->global_position().y, line());
    EXPECT_NEAR(wolf->velocity.y, 0.0f, 1e-4f);
}

TEST_F(Swimming, LeavingTheSideOfTheBoxDropsTheWolfIntoAFall) {
    add_box(Vec3(20, -12.5f, 0), Vec3(10, 0.5f, 10), "Below");   // ground 12 m down beyond the side
    swimming_at(Vec3(9.5f, line(), 0));
    InputScript s;
    s.press(0, "move_right");
    play(s);
    int t = 0;
    for (; t < 300 && wolf->current_state() == WolfState::SWIM; ++t) steps(1);
    EXPECT_EQ(wolf->current_state(), WolfState::FALL);
    EXPECT_GT(wolf->global_position().x, 10.0f);
    EXPECT_FALSE(swim().zone.has_value());
    EXPECT_EQ(swim().elapsed, 0.0);
}

// A pool whose box reaches over its shore: swimming onto the shore, whose top is just above the line,
// is walking out, and ends the swim in IDLE while still inside the box.
TEST_F(WaterWorld, WalkingOutOntoGroundAboveTheLineEndsTheSwim) {
    add_box(Vec3(0, -2.5f, 0), Vec3(20, 0.5f, 20), "PoolFloor");   // top at y = -2
    add_box(Vec3(5, -0.84f, 0), Vec3(3, 1.16f, 3), "Shore");        // top at y = 0.32, from x = 2
    add_wolf(Vec3(0, 0.3f, 0));
    add_environment({water_box(Vec3(-3, -2, -3), Vec3(6, 1.2f, 3))});   // line at 0.3 m
    steps(90);
    ASSERT_EQ(wolf->current_state(), WolfState::SWIM);
    InputScript s;
    s.press(0, "move_right");
    play(s);
    int t = 0;
    for (; t < 300 && wolf->current_state() == WolfState::SWIM; ++t) steps(1);
    // Out of the water on its feet (the held key walks on at once).
    EXPECT_TRUE(wolf->current_state() == WolfState::IDLE || wolf->current_state() == WolfState::WALK);
    EXPECT_TRUE(wolf->is_on_floor());
    EXPECT_FALSE(swim().zone.has_value());
    EXPECT_GT(wolf->global_position().x, 2.0f);
    EXPECT_LT(wolf->global_position().x, 6.0f);
    // Standing on the shore inside the box it stays out of the water, step after step.
    input().release_all();
    for (int i = 0; i < 30; ++i) {
        steps(1);
        ASSERT_NE(wolf->current_state(), WolfState::SWIM) << i;
    }
    EXPECT_FALSE(swim().zone.has_value());
}

}  // namespace
}  // namespace wolf_test
