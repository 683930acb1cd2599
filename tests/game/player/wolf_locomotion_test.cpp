// The wolf's own locomotion driven by scripted input: speeds, the run rhythm, crashes, jumps, the air
// jump and the late-jump grace, checked against the tuning numbers.
#include <cmath>

#include "actors/original_cactus.h"
#include "player/run_rules.h"
#include "wolf_fixture.h"

namespace wolf_test {
namespace {

class WolfLocomotion : public WolfWorld {
protected:
    // The wolf standing on a flat floor.
    void stand(Vec3 at = Vec3(0, 0.01f, 0)) {
        if (!floor_) floor_ = add_floor();
        add_wolf(at);
        steps(40);   // drops onto the floor and finishes landing
        ASSERT_TRUE(wolf->is_on_floor());
        ASSERT_EQ(wolf->current_state(), WolfState::IDLE);
    }
    // Holds forward, presses run once and taps it every `interval` steps `taps` times.
    void run_with_taps(int interval, int taps, bool hold_run = false) {
        InputScript s;
        s.press(0, "move_forward").press(0, "run");
        if (!hold_run) s.release(1, "run");
        for (int i = 1; i <= taps; ++i) s.press(uint64_t(i * interval), "run").release(uint64_t(i * interval + 1), "run");
        play(s);
    }
    StaticBody* floor_ = nullptr;
};

TEST_F(WolfLocomotion, WalkSneakAndCostumeReachTheirSpeeds) {
    struct Case {
        const char* name;
        bool sneak;
        const char* costume;
        WolfState state;
        float speed;
    };
    const Case cases[] = {
        {"walk", false, "", WolfState::WALK, 6.0f},
        {"sneak", true, "", WolfState::SNEAK, 2.5f},
        {"walk in a costume", false, "ghost", WolfState::WALK, 2.5f},
        {"sneak in a costume", true, "ghost", WolfState::SNEAK, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (wolf) wolf->queue_free();
        steps(1);
        stand();
        wolf->item_costume = c.costume;
        InputScript s;
        s.press(0, "move_forward");
        if (c.sneak) s.press(0, "sneak");
        play(s);
        steps(60);
        EXPECT_EQ(wolf->current_state(), c.state);
        EXPECT_NEAR(wolf->horizontal_speed(), c.speed, 1e-3);
        // Forward with the camera behind the wolf is away from the camera: -z.
        EXPECT_LT(wolf->velocity.z, 0.0f);
        EXPECT_NEAR(wolf->velocity.x, 0.0f, 1e-3);
        input().release_all();
    }
}

TEST_F(WolfLocomotion, TappingInRhythmKeepsTheRunAtTopSpeed) {
    stand();
    run_with_taps(18, 8);   // a tap every 0.3 s for 2.4 s
    steps(2);
    EXPECT_EQ(wolf->current_state(), WolfState::RUN_START);
    steps(20);
    EXPECT_EQ(wolf->current_state(), WolfState::RUN);
    steps(100);
    EXPECT_EQ(wolf->current_state(), WolfState::RUN);
    EXPECT_TRUE(wolf->run_active);
    EXPECT_NEAR(wolf->horizontal_speed(), 12.0f, 1e-3);
}

TEST_F(WolfLocomotion, HoldingRunDoesNotKeepTheRhythm) {
    stand();
    run_with_taps(18, 0, /*hold_run=*/true);
    // The rhythm breaks after 0.75 s without a tap; the speed then falls by 12 m/s² and the run stops
    // once it is under walking speed.
    const int stop = steps_until(WolfState::RUN_STOP, 240);
    ASSERT_GT(stop, 0);
    EXPECT_FALSE(wolf->run_active);
    EXPECT_LT(wolf->horizontal_speed(), 6.0f);
    // From standing: 0.75 s of climbing to 9 m/s, then 0.25 s of falling back under 6 m/s.
    EXPECT_NEAR(stop * DT, 0.75 + 0.25, 0.1);
}

TEST_F(WolfLocomotion, ATapTooSoonBreaksTheRhythm) {
    stand();
    InputScript s;
    s.press(0, "move_forward").press(0, "run").release(1, "run");
    for (int t = 18; t <= 90; t += 18) s.press(uint64_t(t), "run").release(uint64_t(t + 1), "run");
    // 4 steps (0.067 s) after the last good tap: sooner than 409/4096 s.
    s.press(94, "run").release(95, "run");
    play(s);
    steps(94);
    ASSERT_EQ(wolf->current_state(), WolfState::RUN);
    ASSERT_NEAR(wolf->horizontal_speed(), 12.0f, 1e-3);
    steps(1);
    EXPECT_FALSE(wolf->run_active);
    // From 12 m/s down under 6 m/s at 12 m/s²: half a second.
    const int stop = steps_until(WolfState::RUN_STOP, 60);
    EXPECT_NEAR(stop * DT, 0.5, 2 * DT);
    // After braking and its clip the run recovers, then idles once the input is gone.
    EXPECT_GT(steps_until(WolfState::RUN_RECOVER, 40), 0);
}

TEST_F(WolfLocomotion, ARunCrashesIntoAHighWallButNotALowOrExemptOne) {
    struct Case {
        const char* name;
        float wall_height;
        bool exempt;
        bool crashes;
    };
    const Case cases[] = {
        {"high wall", 3.0f, false, true},
        {"exempt wall", 3.0f, true, false},
        {"wall below the impact height", 0.5f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        tree.set_current_scene(std::make_unique<Node3D>("Level"));
        scene = static_cast<Node3D*>(tree.current_scene());
        floor_ = nullptr;
        StaticBody* wall = add_box(Vec3(0, c.wall_height * 0.5f, -16), Vec3(5, c.wall_height * 0.5f, 1), "Wall");
        if (c.exempt) wall->set_meta("run_impact_exempt", true);
        stand();
        run_with_taps(18, 20);
        const int crash = steps_until(WolfState::RUN_CRASH, 150);
        if (!c.crashes) {
            EXPECT_EQ(crash, -1);
            EXPECT_LT(wolf->global_position().z, -14.0f);   // it did reach the wall
            input().release_all();
            continue;
        }
        ASSERT_GT(crash, 0);
        EXPECT_FLOAT_EQ(wolf->velocity.x, 0.0f);
        EXPECT_FLOAT_EQ(wolf->velocity.z, 0.0f);
        EXPECT_EQ(companions->dizzy_starts, 1);
        input().release_all();
        // The crash lasts the length of its clip (0.6 s), then the wolf stands.
        EXPECT_NEAR(steps_until(WolfState::IDLE, 60) * DT, 0.6, 1.5 * DT);
    }
}

TEST_F(WolfLocomotion, ARunCrashIntoACactusShakesItOnlyWhenItIsNear) {
    // The cactus's behaviour sits under the body the wolf runs into, as the early polish puts it.
    for (const float cactus_x : {0.0f, 4.5f}) {
        SCOPED_TRACE(cactus_x);
        TearDown();
        tree.set_current_scene(std::make_unique<Node3D>("Level"));
        scene = static_cast<Node3D*>(tree.current_scene());
        floor_ = nullptr;
        StaticBody* wall = add_box(Vec3(0, 1.5f, -16), Vec3(5, 1.5f, 1), "Cactus_9");
        auto* cactus = wall->add_new_child<woolbane::OriginalCactus>();
        cactus->set_global_position(Vec3(cactus_x, 0.0f, -15.0f));
        stand();
        run_with_taps(18, 20);
        ASSERT_GT(steps_until(WolfState::RUN_CRASH, 150), 0);
        // |dx| + |dz| from the wolf at the crash: about 0.4 m, or 4.9 m for the cactus off to the side.
        EXPECT_EQ(cactus->clip, cactus_x == 0.0f ? woolbane::OriginalCactus::SHAKE_CLIP
                                                 : woolbane::OriginalCactus::STAND_CLIP);
        input().release_all();
    }
}

TEST_F(WolfLocomotion, JumpRisesToItsHeightInItsTime) {
    stand();
    InputScript s;
    s.press(0, "jump").release(1, "jump");
    play(s);
    steps(1);
    ASSERT_EQ(wolf->current_state(), WolfState::JUMP);
    EXPECT_NEAR(wolf->velocity.y, 2 * 1.8f / 0.312f, 1e-3);
    const int rise = steps_until(WolfState::FALL, 40);
    // The rise lasts JUMP_DURATION (0.312 s) and ends near JUMP_HEIGHT x 0.9 = 1.8 m.
    EXPECT_NEAR(rise * DT, 0.312, DT);
    EXPECT_NEAR(wolf->global_position().y, 1.8f, 0.12f);
    EXPECT_GE(wolf->global_position().y, 1.8f);
    EXPECT_GT(steps_until(WolfState::LAND, 120), 0);
    EXPECT_TRUE(wolf->can_double_jump);
}

TEST_F(WolfLocomotion, AirJumpAddsItsHeightOnlyAfterAQuarterOfTheJump) {
    stand();
    InputScript s;
    s.press(0, "jump").release(1, "jump");
    s.press(3, "jump").release(4, "jump");     // 0.05 s into the jump: too soon, refused
    s.press(19, "jump").release(20, "jump");   // at the top of the rise
    play(s);
    steps(4);
    EXPECT_TRUE(wolf->can_double_jump);
    EXPECT_NEAR(wolf->jump_timer, 3 * DT, 1e-5);
    steps(15);
    const float start = wolf->global_position().y;
    steps(1);
    ASSERT_EQ(wolf->current_state(), WolfState::JUMP);
    EXPECT_FALSE(wolf->can_double_jump);
    EXPECT_NEAR(wolf->velocity.y, 2 * 1.35f / 0.3f, 1e-3);
    // The air jump rises DOUBLE_JUMP_HEIGHT x 0.9 = 1.35 m in 0.3 s.
    int rise = 0;
    float top = start;
    while (wolf->current_state() == WolfState::JUMP && rise < 40) {
        steps(1);
        ++rise;
        top = std::max(top, wolf->global_position().y);
    }
    EXPECT_NEAR(rise * DT, 0.3, DT);
    EXPECT_NEAR(top - start, 1.35f, 0.12f);
}

TEST_F(WolfLocomotion, LateJumpGraceAfterWalkingOffALedge) {
    struct Case {
        int steps_after_leaving;
        bool jumps;
    };
    for (const Case c : {Case{6, true}, Case{12, false}}) {
        SCOPED_TRACE(c.steps_after_leaving);
        TearDown();
        tree.set_current_scene(std::make_unique<Node3D>("Level"));
        scene = static_cast<Node3D*>(tree.current_scene());
        floor_ = add_floor(10.0f, -2.0f, 10.0f);              // ends at z = -2
        add_box(Vec3(0, -5.5f, -20), Vec3(10, 0.5f, 15), "Below");   // 5 m lower: no void
        stand();
        InputScript s;
        s.press(0, "move_forward");
        play(s);
        int airborne = 0;
        for (; airborne < 120 && wolf->is_on_floor(); ++airborne) steps(1);
        ASSERT_FALSE(wolf->is_on_floor());
        steps(c.steps_after_leaving - 1);
        input().action_press("jump");
        steps(1);
        input().action_release("jump");
        EXPECT_EQ(wolf->current_state() == WolfState::JUMP, c.jumps);
        if (c.jumps) {
            ASSERT_TRUE(wolf->jump_origin_y.has_value());
            EXPECT_FLOAT_EQ(*wolf->jump_origin_y, wolf->last_ground_y);
        }
        input().release_all();
    }
}

TEST_F(WolfLocomotion, ARunOffALedgeRunsOnAirOnlyOverADeepDrop) {
    struct Case {
        const char* name;
        float drop;   // below the ledge; 0 for no ground at all
        bool air_run;
    };
    const Case cases[] = {{"into the void", 0.0f, true}, {"over 40 m", 40.0f, true}, {"over 25 m", 25.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        tree.set_current_scene(std::make_unique<Node3D>("Level"));
        scene = static_cast<Node3D*>(tree.current_scene());
        floor_ = add_floor(10.0f, -2.0f, 60.0f);   // ends at z = -2
        if (c.drop > 0.0f) add_box(Vec3(0, -c.drop - 0.5f, -60), Vec3(10, 0.5f, 58), "Below");
        stand(Vec3(0, 0.01f, 40));
        run_with_taps(18, 60);   // keeps the rhythm all the way
        int run = 0;
        for (; run < 600 && wolf->is_on_floor(); ++run) steps(1);
        ASSERT_LT(run, 600);
        ASSERT_EQ(wolf->current_state(), WolfState::RUN);
        ASSERT_NEAR(wolf->horizontal_speed(), 12.0f, 1e-3);
        steps(1);
        if (!c.air_run) {
            // It simply falls and lands below (still moving, so the landing passes at once).
            bool ran_on_air = false, died = false;
            for (int i = 0; i < 300 && !wolf->is_on_floor(); ++i) {
                ran_on_air = ran_on_air || wolf->current_state() == WolfState::RUN_AIR;
                died = died || wolf->is_dying();
                steps(1);
            }
            EXPECT_FALSE(ran_on_air);
            EXPECT_FALSE(died);
            EXPECT_TRUE(wolf->is_on_floor());
            EXPECT_NEAR(wolf->global_position().y, -c.drop, 0.05f);
            input().release_all();
            continue;
        }
        ASSERT_EQ(wolf->current_state(), WolfState::RUN_AIR);
        const float ledge = wolf->global_position().y;
        // Level on air while the rhythm may hold it (0.75 s), then until the speed decays under
        // walking speed (0.5 s more at 12 m/s²), whatever the taps.
        int air = 1;
        while (wolf->current_state() == WolfState::RUN_AIR && air < 300) {
            EXPECT_NEAR(wolf->global_position().y, ledge, 1e-3);
            steps(1);
            ++air;
        }
        EXPECT_NEAR(air * DT, 0.75 + 0.5, 3 * DT);
        // Too slow to run on over a drop of 30 m or more: a fall into the void.
        EXPECT_EQ(wolf->current_state(), WolfState::PIT_FALL);
        input().release_all();
    }
}

TEST(RunRules, CrashNeedsSpeedHeightAndAHeadOnWall) {
    const Vec3 north(0, 0, -12);   // running toward -z at full speed
    struct Case {
        const char* name;
        Vec3 motion;
        Vec3 normal;
        float height;
        bool exempt;
        bool crash;
    };
    const float c45 = std::cos(PI / 4), s61 = std::sin(61.0f * PI / 180), c61 = std::cos(61.0f * PI / 180);
    const Case cases[] = {
        {"head-on", north, {0, 0, 1}, 1.0f, false, true},
        {"45 degrees", north, {c45, 0, c45}, 1.0f, false, true},
        {"61 degrees", north, {s61, 0, c61}, 1.0f, false, false},
        {"too low", north, {0, 0, 1}, 0.69f, false, false},
        {"exempt", north, {0, 0, 1}, 1.0f, true, false},
        {"under half of top speed", {0, 0, -5.9f}, {0, 0, 1}, 1.0f, false, false},
        {"flat normal", north, {0, 1, 0.001f}, 1.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(woolbane::RunRules::is_run_crash(c.motion, c.normal, c.height, 12.0f, c.exempt), c.crash);
    }
}

TEST(RunRules, TapCheckAndSpeedStep) {
    using woolbane::RunRules;
    const auto late = RunRules::run_tap_check(0.76f, true, true);
    EXPECT_FALSE(late.active);
    EXPECT_EQ(late.timer, 0.0f);
    EXPECT_FALSE(RunRules::run_tap_check(0.09f, true, true).active);
    EXPECT_TRUE(RunRules::run_tap_check(0.10f, false, true).active);   // a tap in time mends the rhythm
    EXPECT_EQ(RunRules::run_tap_check(0.5f, true, false).timer, 0.5f);
    EXPECT_FLOAT_EQ(RunRules::run_speed_step(11.9f, true, 12.0f, 0.1f), 12.0f);   // never past the target
    EXPECT_FLOAT_EQ(RunRules::run_speed_step(0.5f, false, 12.0f, 0.1f), 0.0f);
}

}  // namespace
}  // namespace wolf_test
