// The bull against a fake wolf on a flat field: what wakes it, the charge's aim, the skid at a wall,
// the paddock's edge and the way home, the fall over the edge behind a wolf on an elastic band, the
// blast's stun, the freeze during a movie, the kill, and records it cannot use.
#include <functional>
#include <vector>

#include "actors/original_bull.h"
#include "effects/original_sprite_emitter.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/core/log.h"
#include "guard_fixture.h"

namespace guard_test {
namespace {

using woolbane::OriginalBull;
using BullState = woolbane::OriginalBull::State;

// The paddock: 20 m square round the origin; the activation area twice as wide; the void's boxes
// start 1 m inside the paddock's +x edge and reach 60 m down.
json bull_record(bool asleep) {
    return {{"res", 7},
            {"directory", "assets/models/bull"},
            {"asleep", asleep},
            {"wake_speed_pct", 200},
            {"close_wake_distance", 3.0},
            {"activation_boxes", json::array({box(Vec3(-20, -5, -20), Vec3(20, 10, 20))})},
            {"movement_boxes", json::array({box(Vec3(-10, -5, -10), Vec3(10, 10, 10))})},
            {"no_return_boxes", json::array({box(Vec3(9, -60, -10), Vec3(40, 10, 10))})},
            {"hit_distance", 1.5},
            {"retarget_seconds", 1.0},
            {"charge_speed", 6.0},
            {"hit_recovery_seconds", 2.0}};
}

json with(json record, const char* key, json value) {
    record[key] = std::move(value);
    return record;
}

class BullWorld : public GuardWorld {
protected:
    void SetUp() override {
        GuardWorld::SetUp();
        add_wolf(Vec3(0, 0, 30));
    }
    // The bull at `at` facing +z, grounded by the frame it was attached in; it replaces the last one.
    OriginalBull* add_bull(const json& record, const Vec3& at = Vec3(0)) {
        if (bull) level->remove_child(bull);
        auto made = std::make_unique<OriginalBull>();
        made->set_name("Bull_7");
        made->apply_settings({{"definition", record},
                              {"sounds", {{"31", "assets/audio/guard_step.wav"}, {"253", "assets/audio/guard_growl.wav"}}}});
        made->set_position(at + Vec3(0, 1, 0));
        bull = static_cast<OriginalBull*>(level->add_child(std::move(made)));
        steps(1);
        return bull;
    }
    // Steps until `done` holds, at most `limit` steps; the number of steps taken.
    int steps_until(const std::function<bool()>& done, int limit = 600) {
        int n = 0;
        while (!done() && n < limit) {
            steps(1);
            ++n;
        }
        return n;
    }
    void charge_at(const Vec3& wolf_at) {
        wolf->set_global_position(wolf_at);
        wolf->state = WolfState::IDLE;
        bull->set_state(BullState::CHARGE, OriginalBull::RUN_CLIP);
    }

    OriginalBull* bull = nullptr;
};

TEST_F(BullWorld, GroundsItselfAndTakesItsHome) {
    add_bull(bull_record(true), Vec3(2, 0, 3));
    EXPECT_TRUE(bull->grounded);
    EXPECT_NEAR(bull->global_position().y, 0.001f, 1e-3f);
    EXPECT_NEAR(glm::length(bull->home - Vec3(2, 0.001f, 3)), 0.0f, 1e-3f);
    EXPECT_EQ(bull->state, BullState::ASLEEP);
    EXPECT_EQ(bull->clip, OriginalBull::SLEEP_CLIP);
    EXPECT_EQ(add_bull(bull_record(false), Vec3(-5, 0, 0))->state, BullState::IDLE);
    EXPECT_EQ(bull->clip, OriginalBull::STAND_CLIP);
}

TEST_F(BullWorld, WhatWakesASleepingBull) {
    add_bull(bull_record(true));
    struct Case {
        const char* name;
        Vec3 wolf;
        WolfState state;
        bool wakes;
    };
    const Case cases[] = {
        {"sneaking through the activation area", Vec3(8, 0, 0), WolfState::SNEAK, false},
        {"standing in the activation area", Vec3(8, 0, 0), WolfState::IDLE, false},
        {"walking in the activation area", Vec3(8, 0, 0), WolfState::WALK, true},
        {"running in the activation area", Vec3(8, 0, 0), WolfState::RUN, true},
        {"falling in the activation area", Vec3(8, 0, 0), WolfState::FALL, true},
        {"walking outside the activation area", Vec3(25, 0, 0), WolfState::WALK, false},
        {"sneaking closer than the wake distance", Vec3(2, 0, 1), WolfState::SNEAK, true},
        {"standing closer than the wake distance", Vec3(0, 0, 2.9f), WolfState::IDLE, true},
        {"standing just beyond the wake distance", Vec3(0, 0, 3.1f), WolfState::IDLE, false},
        {"dead close by", Vec3(0, 0, 2), WolfState::DULO_DEATH, false},
        {"dead and walking in the activation area", Vec3(8, 0, 0), WolfState::PIT_FALL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wolf->set_global_position(c.wolf);
        wolf->state = c.state;
        steps(3);
        EXPECT_EQ(bull->state == BullState::WAKING, c.wakes);
        wolf->set_global_position(Vec3(0, 0, 30));
        bull->reset_to_home();
        steps(1);
    }
}

TEST_F(BullWorld, LoudNoisesAndLeavesWakeOnlyASleepingBull) {
    add_bull(bull_record(true));
    bull->on_loud_noise(Vec3(0, 0, 31), 30.0f);   // 31 m away: out of reach
    EXPECT_EQ(bull->state, BullState::ASLEEP);
    bull->on_loud_noise(Vec3(0, 0, 29), 30.0f);
    EXPECT_EQ(bull->state, BullState::WAKING);
    EXPECT_EQ(bull->clip, OriginalBull::WAKE_CLIP);
    EXPECT_DOUBLE_EQ(bull->clip_speed, 2.0);   // wake_speed_pct 200

    add_bull(bull_record(false), Vec3(-5, 0, 0));
    bull->on_loud_noise(Vec3(-5, 0, 0), 6.0f);
    bull->wake_from_noise();
    steps(5);
    EXPECT_EQ(bull->state, BullState::IDLE);   // a standing bull ignores noises and leaves
    wolf->set_global_position(Vec3(-6, 0, 9));
    steps(1);
    EXPECT_EQ(bull->state, BullState::CHARGE);   // ...but charges as soon as the wolf is in its paddock
}

// The waking clip plays at its speed (1 s at 200 %), then the bull charges wherever the wolf is: one
// that finds no wolf in its paddock turns home at once and falls asleep again.
TEST_F(BullWorld, AWokenBullChargesAndFindingNobodyGoesBackToSleep) {
    add_bull(bull_record(true));
    wolf->set_global_position(Vec3(0, 0, 15));   // in the activation area, outside the paddock
    bull->on_loud_noise(Vec3(0, 0, 15), 30.0f);
    std::vector<BullState> seen{bull->state};
    int woke_steps = 0;
    for (int i = 0; i < 60; ++i) {
        steps(1);
        if (bull->state == BullState::WAKING) ++woke_steps;
        if (bull->state != seen.back()) seen.push_back(bull->state);
    }
    EXPECT_NEAR(woke_steps * DT, 0.5, 2.5 * DT);
    EXPECT_EQ(seen, (std::vector<BullState>{BullState::WAKING, BullState::CHARGE, BullState::RETURN_HOME,
                                            BullState::ASLEEP}));
}

// A charge keeps its aim until retarget_seconds have passed or its aiming point is reached, so a wolf
// that sidesteps is not followed at once.
TEST_F(BullWorld, AChargeAimsAgainAfterItsTimeOrAtItsAimingPoint) {
    add_bull(bull_record(false));
    charge_at(Vec3(8, 0, 0));
    wolf->set_global_position(Vec3(-6, 0, 8));   // the sidestep
    steps(int(0.9 / DT));
    EXPECT_EQ(bull->state, BullState::CHARGE);
    EXPECT_NEAR(glm::length(bull->charge_target - Vec3(8, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(bull->global_position().z, 0.0f, 1e-3f);   // still on the old line
    steps(int(0.2 / DT));
    EXPECT_NEAR(glm::length(bull->charge_target - Vec3(-6, 0, 8)), 0.0f, 1e-4f);

    // With a long retarget time the aim changes once the bull is within 1 m of its aiming point.
    add_bull(with(bull_record(false), "retarget_seconds", 100.0), Vec3(0, 0, -5));
    charge_at(Vec3(6, 0, -5));
    wolf->set_global_position(Vec3(-6, 0, 5));
    const int n = steps_until([&] { return glm::length(bull->charge_target - Vec3(-6, 0, 5)) < 1e-3f; }, 200);
    EXPECT_NEAR(bull->global_position().x, 5.0f, 0.15f);   // 6 m/s from x = 0, re-aimed 1 m short
    EXPECT_LT(n, 200);
}

// Into a wall: less than 1 cm a step, a skid after 0.3 s of it, and a new charge once "brake1b" ends.
TEST_F(BullWorld, AChargeIntoAWallSkidsAndChargesAgain) {
    add_bull(bull_record(false));
    add_box(Vec3(3, 1, 0), Vec3(0.5f, 1, 5), "Wall");
    charge_at(Vec3(8, 0, 0));
    int stalled_from = -1, step = 0;
    float last_x = bull->global_position().x;
    while (bull->state == BullState::CHARGE && step < 300) {
        steps(1);
        ++step;
        const float x = bull->global_position().x;
        if (stalled_from < 0 && std::fabs(x - last_x) < 0.01f) stalled_from = step;
        last_x = x;
    }
    ASSERT_EQ(bull->state, BullState::SKID);
    EXPECT_EQ(bull->clip, OriginalBull::SKID_CLIP);
    EXPECT_LT(bull->global_position().x, 3.0f - 0.5f);
    // Stalled in more than 0.3 s of steps (the 19th stalled step crosses it).
    EXPECT_EQ(step - stalled_from + 1, 19);
    const int n = steps_until([&] { return bull->state != BullState::SKID; });
    EXPECT_EQ(bull->state, BullState::CHARGE);
    EXPECT_NEAR(n * DT, 0.5, 2.5 * DT);
}

// The wolf leaving the paddock sends the bull home at its charge speed; it stops within 0.25 m of
// home, snapped onto it, facing its home yaw. A charge whose next step would leave the paddock (an
// L-shaped one, the wolf round the corner) goes home too, without a step outside.
TEST_F(BullWorld, TheWayHomeAndThePaddocksEdge) {
    add_bull(bull_record(true), Vec3(0, 0, -4));
    charge_at(Vec3(0, 0, 8));
    steps(30);
    const Vec3 out_at = bull->global_position();
    wolf->set_global_position(Vec3(0, 0, 15));
    steps(1);
    ASSERT_EQ(bull->state, BullState::RETURN_HOME);
    steps(10);
    EXPECT_NEAR(glm::length(bull->get_real_velocity() * Vec3(1, 0, 1)), 6.0f, 0.05f);
    steps_until([&] { return bull->state != BullState::RETURN_HOME; });
    EXPECT_EQ(bull->state, BullState::ASLEEP);
    EXPECT_FLOAT_EQ(bull->global_position().x, 0.0f);
    EXPECT_FLOAT_EQ(bull->global_position().z, -4.0f);
    EXPECT_NEAR(bull->yaw(), 0.0f, 1e-5f);
    EXPECT_NEAR(out_at.z, -4.0f + 3.0f, 0.1f);   // half a second at 6 m/s

    const json l_shape = json::array({box(Vec3(-10, -5, -2), Vec3(10, 10, 2)), box(Vec3(6, -5, -10), Vec3(10, 10, 10))});
    add_bull(with(bull_record(true), "movement_boxes", l_shape), Vec3(0));
    charge_at(Vec3(8, 0, 8));
    bool left = false;
    for (int i = 0; i < 120 && bull->state == BullState::CHARGE; ++i) {
        steps(1);
        left = left || !bull->in_paddock(bull->global_position());
    }
    EXPECT_EQ(bull->state, BullState::RETURN_HOME);
    EXPECT_FALSE(left);
    EXPECT_GT(bull->global_position().x, 1.5f);   // it ran to the corner first
}

TEST_F(BullWorld, AChargeThatReachesTheWolfKillsItThenStandsIdle) {
    add_bull(bull_record(false));
    charge_at(Vec3(0, 0, 6));
    const int n = steps_until([&] { return bull->state != BullState::CHARGE; });
    EXPECT_EQ(bull->state, BullState::HIT);
    EXPECT_EQ(bull->clip, OriginalBull::HIT_CLIP);
    ASSERT_EQ(wolf->bull_attacks.size(), 1u);
    EXPECT_EQ(wolf->bull_attacks[0], bull);
    EXPECT_NEAR(n * DT, (6.0 - 1.5) / 6.0, 2.5 * DT);
    steps(int(0.7 / DT));
    EXPECT_EQ(bull->clip, OriginalBull::RECOVER_CLIP);   // "hit1" has played
    wolf->state = WolfState::DULO_DEATH;
    steps_until([&] { return bull->state != BullState::HIT; });
    EXPECT_EQ(bull->state, BullState::IDLE);
    EXPECT_NEAR(bull->state_time, 0.0, DT);
    EXPECT_EQ(wolf->bull_attacks.size(), 1u);
}

// Behind a wolf that hangs on a band over the void, a charging bull runs over the paddock's edge:
// it falls at 10 m/s (its run slowed to a quarter), with nothing in its way, while it is inside the
// void's boxes, and is gone for the rest of the level once it leaves them.
TEST_F(BullWorld, OverTheEdgeBehindAWolfOnTheBandAndGoneForGood) {
    add_bull(bull_record(false));
    charge_at(Vec3(8, 0, 0));
    wolf->set_global_position(Vec3(14, 0, 0));   // in the void's boxes, outside the paddock
    wolf->on_band_over_void = true;
    steps_until([&] { return bull->state != BullState::CHARGE; });
    ASSERT_EQ(bull->state, BullState::ESCAPE);
    EXPECT_EQ(bull->clip, OriginalBull::FALL_CLIP);
    EXPECT_TRUE(bull->query_moved());
    Vec3 before = bull->global_position();
    EXPECT_GT(before.x, 9.9f);
    steps(1);
    const Vec3 step = bull->global_position() - before;
    EXPECT_NEAR(step.x, 1.5f * float(DT), 1e-4f);
    EXPECT_NEAR(step.y, -10.0f * float(DT), 1e-4f);
    EXPECT_NEAR(step.z, 0.0f, 1e-4f);
    // A movie does not stop the fall.
    wolf->locked = true;
    before = bull->global_position();
    steps(1);
    EXPECT_LT(bull->global_position().y, before.y);
    wolf->locked = false;

    steps_until([&] { return bull->escaped; });
    ASSERT_TRUE(bull->escaped);
    EXPECT_LT(bull->global_position().y, -59.0f);
    EXPECT_FALSE(bull->visible());
    EXPECT_EQ(bull->collision_layer(), 0u);
    EXPECT_EQ(bull->collision_mask(), 0u);
    EXPECT_FALSE(bull->query_moved());
    const Vec3 gone_at = bull->global_position();
    wolf->respawn_at_checkpoint();
    steps(5);
    EXPECT_TRUE(bull->escaped);
    EXPECT_FALSE(bull->visible());
    EXPECT_EQ(bull->global_position(), gone_at);
}

// Without the band, or with the void's boxes short of the paddock's edge, the bull stops at the edge
// and goes home; the second is a fault in the level's data, named in a warning.
TEST_F(BullWorld, NoFallWithoutTheBandOrFromOutsideTheVoid) {
    add_bull(bull_record(false));
    charge_at(Vec3(8, 0, 0));
    wolf->set_global_position(Vec3(14, 0, 0));
    steps(1);
    EXPECT_EQ(bull->state, BullState::RETURN_HOME);

    engine::LogCapture log;
    add_bull(with(bull_record(false), "no_return_boxes", json::array({box(Vec3(10.5f, -60, -10), Vec3(40, 10, 10))})),
             Vec3(0, 0, 5));
    charge_at(Vec3(8, 0, 5));
    wolf->set_global_position(Vec3(14, 0, 5));
    wolf->on_band_over_void = true;
    steps_until([&] { return bull->state != BullState::CHARGE; });
    EXPECT_EQ(bull->state, BullState::RETURN_HOME);
    EXPECT_FALSE(bull->escaped);
    EXPECT_GT(bull->global_position().x, 9.5f);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "no_return_boxes"));
    steps_until([&] { return bull->state != BullState::RETURN_HOME; });
    EXPECT_EQ(bull->state, BullState::IDLE);
}

// A blast stuns the bull, blackened, until the wolf's respawn puts it back home as it started; a
// blast far away only wakes it.
TEST_F(BullWorld, ABlastStunsItUntilTheRespawn) {
    add_bull(bull_record(true));
    charge_at(Vec3(0, 0, 8));
    steps(20);
    bull->on_blast(bull->global_position());
    EXPECT_EQ(bull->state, BullState::STUNNED);
    EXPECT_EQ(bull->clip, OriginalBull::STUN_CLIP);
    const Vec3 stunned_at = bull->global_position();
    wolf->set_global_position(stunned_at + Vec3(2.5f, 0, 0));   // within reach of a charge
    wolf->state = WolfState::WALK;
    steps(120);
    EXPECT_EQ(bull->state, BullState::STUNNED);
    EXPECT_NEAR(glm::length(bull->global_position() - stunned_at), 0.0f, 1e-3f);
    EXPECT_TRUE(wolf->bull_attacks.empty());

    wolf->set_global_position(Vec3(0, 0, 30));
    wolf->respawn_at_checkpoint();
    EXPECT_EQ(bull->state, BullState::ASLEEP);
    EXPECT_NEAR(glm::length(bull->global_position() - bull->home), 0.0f, 1e-4f);
    EXPECT_EQ(bull->dust()->live_count(), 0);
}

// While a movie holds the wolf the bull stops where it is, clip and all.
TEST_F(BullWorld, AMovieFreezesTheBull) {
    add_bull(bull_record(false));
    charge_at(Vec3(0, 0, 8));
    steps(10);
    wolf->locked = true;
    const Vec3 at = bull->global_position();
    const double clip_time = bull->clip_time, state_time = bull->state_time;
    steps(60);
    EXPECT_EQ(bull->state, BullState::CHARGE);
    EXPECT_NEAR(glm::length(bull->global_position() - at), 0.0f, 1e-3f);
    EXPECT_DOUBLE_EQ(bull->clip_time, clip_time);
    EXPECT_DOUBLE_EQ(bull->state_time, state_time);
    EXPECT_FALSE(bull->dust()->emitting);
    wolf->locked = false;
    steps(5);
    EXPECT_GT(bull->global_position().z, at.z + 0.3f);
}

TEST_F(BullWorld, TheChargeRaisesDustAndPlaysItsLoop) {
    add_bull(bull_record(false));
    EXPECT_FALSE(bull->charge_sound()->is_playing());
    charge_at(Vec3(0, 0, 8));
    steps(5);
    EXPECT_TRUE(bull->dust()->emitting);
    EXPECT_TRUE(bull->charge_sound()->is_playing());
    wolf->set_global_position(Vec3(0, 0, 15));
    steps(1);
    EXPECT_EQ(bull->state, BullState::RETURN_HOME);
    EXPECT_FALSE(bull->charge_sound()->is_playing());
}

// A record with a bad field is refused whole, with a warning naming the field; the bull then stands
// still where it was put.
TEST_F(BullWorld, ABadRecordLeavesAStillBull) {
    struct Case {
        const char* name;
        json record;
        const char* field;
    };
    const Case cases[] = {
        {"no paddock", [] { json r = bull_record(true); r.erase("movement_boxes"); return r; }(), "movement_boxes"},
        {"a zone that is no box", with(bull_record(true), "activation_boxes", json::array({{{"min", {0, 0}}}})),
         "activation_boxes[0]"},
        {"a negative speed", with(bull_record(true), "charge_speed", -1), "charge_speed"},
        {"a collision box without volume", with(bull_record(true), "boxes", json::array({box(Vec3(0), Vec3(0))})),
         "boxes[0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        add_bull(c.record, Vec3(4, 0, 4));
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, c.field));
        wolf->set_global_position(Vec3(4, 0, 5));
        wolf->state = WolfState::WALK;
        steps(30);
        EXPECT_NE(bull->state, BullState::CHARGE);
        EXPECT_NE(bull->state, BullState::WAKING);
        EXPECT_NEAR(bull->global_position().x, 4.0f, 1e-3f);
        wolf->set_global_position(Vec3(0, 0, 30));
    }
}

}  // namespace
}  // namespace guard_test
