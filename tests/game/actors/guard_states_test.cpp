// The guard's state machine against a fake wolf: how a chase ends, the catch (a grab or a hit, drawn
// from the guard's own seeded stream), the way home with its speeds and clips, the respawn reset, the
// freeze while the wolf is locked, the patrol's short notice, and the voices of its clips.
#include "guard_fixture.h"

namespace guard_test {
namespace {

// Puts the guard into a chosen state and then runs world steps, or calls a single method, to see
// which state, clip, speed and position follow. The fake wolf does not act by itself here: tests
// write its state, position and lock, and read back what the guard did to it. Tables that need a
// clean guard free the old one and step once before adding the next, while the wolf lives through
// the whole test and has its fields set again. Step counts stand for time at 60 steps a second, so
// they depend on the lengths of the fixture's clips.
class GuardStates : public GuardWorld {
protected:
    void SetUp() override {
        GuardWorld::SetUp();
        add_wolf(Vec3(0, 0, 30));
    }
    // A guard whose home is the origin, standing 3 m behind it facing +z, already chasing a wolf
    // placed at `wolf_at`.
    void chase(const json& rules, const Vec3& wolf_at) {
        // The guard is added at the origin first so that its home is taken there, and only then
        // moved. Entering CHASE comes last, when both are in place.
        add_guard(Vec3(0, 0, 0), 0.0f, rules);
        guard->set_global_position(Vec3(0, 0, -3));
        wolf->set_global_position(wolf_at);
        guard->enter(State::CHASE, "start");
    }
    // Takes the rules by value and returns the changed copy, so calls can be nested and the
    // caller's `base` stays as it was for the next row.
    static json with(json rules, const char* key, json value) {
        rules[key] = std::move(value);
        return rules;
    }
    // Reaches 2 m around home, so neither the guard at z = -3 nor a wolf at z = 8 is inside.
    static json small_box() { return json::array({box(Vec3(-2, -1, -2), Vec3(2, 3, 2))}); }
};

TEST_F(GuardStates, AChaseEndsByItsRules) {
    const json base = watching_rules();
    struct Case {
        const char* name;
        json rules;
        Vec3 wolf;
        WolfState wolf_state;
        std::function<void()> setup;
        int steps;
        bool ended;
    };
    // The hit zone rows bracket the 0.2 s delay: 11 steps are 0.18 s and 13 are 0.22 s. In the
    // last row the zone ends at z = -2.9; at 11 m/s one step is 0.18 m and would take the guard
    // from -3 to about -2.82, so the chase ends before that step.
    const Case cases[] = {
        {"a wolf in reach of the chase goes on", base, Vec3(0, 0, 8), WolfState::WALK, {}, 5, false},
        {"the wolf dies", base, Vec3(0, 0, 8), WolfState::PIT_FALL, {}, 1, true},
        {"the wolf leaves the pursuit zone", with(base, "pursuit", small_box()), Vec3(0, 0, 8), WolfState::WALK, {}, 1, true},
        {"pen guard: the wolf leaves authorized", with(with(base, "authorized", small_box()), "mode", 0x2000),
         Vec3(0, 0, 8), WolfState::WALK, {}, 1, true},
        {"pen guard that may leave authorized", with(with(base, "authorized", small_box()), "mode", 0x2000 | 0x1000),
         Vec3(0, 0, 8), WolfState::WALK, {}, 5, false},
        {"the wolf is beyond the leash", base, Vec3(0, 0, 8), WolfState::WALK,
         [this] { guard->chase_leash_distance = 6.0f; }, 1, true},
        {"outside the hit zone, before 0.2 s", with(base, "hit", small_box()), Vec3(0, 0, 8), WolfState::WALK, {}, 11,
         false},
        {"outside the hit zone, at 0.2 s", with(base, "hit", small_box()), Vec3(0, 0, 8), WolfState::WALK, {}, 13, true},
        {"empty authorized: the first step ends it", with(base, "authorized", json::array()), Vec3(0, 0, 8),
         WolfState::WALK, {}, 1, true},
        {"the next step would leave authorized", with(base, "authorized", json::array({box(Vec3(-2, -1, -5), Vec3(2, 3, -2.9f))})),
         Vec3(0, 0, 8), WolfState::WALK, {}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Null on the first row only. The step after it lets the queued removal happen before a
        // new guard is added, and a fresh guard also means that a leash set by one row cannot
        // reach the next.
        if (guard) guard->queue_free();
        steps(1);
        chase(c.rules, c.wolf);
        wolf->state = c.wolf_state;
        if (c.setup) c.setup();
        steps(c.steps);
        EXPECT_EQ(guard->state, c.ended ? State::RETURN_HOME : State::CHASE);
        if (c.ended) {
            EXPECT_EQ(guard->clip, "run2");
        }
    }
}

TEST_F(GuardStates, AChaseRunsAtItsSpeedAndSwitchesToTheRunClip) {
    struct Case {
        int mode;
        float multiplier, speed;
    };
    // The base speed is 11 m/s; the mode bit 0x40000 makes it 11 * 1.5 = 16.5, and a multiplier of
    // 0.5 makes it 5.5.
    for (const Case& c : {Case{0, 1.0f, 11.0f}, Case{0x40000, 1.0f, 16.5f}, Case{0, 0.5f, 5.5f}}) {
        SCOPED_TRACE(c.speed);
        if (guard) guard->queue_free();
        steps(1);
        // A wolf 43 m away cannot be caught during the test: even at 16.5 m/s, 32 steps cover less
        // than 9 m.
        chase(with(watching_rules(), "mode", c.mode), Vec3(0, 0, 40));
        guard->chase_speed_multiplier = c.multiplier;
        steps(2);
        EXPECT_NEAR(std::hypot(guard->velocity.x, guard->velocity.z), c.speed, 1e-3f);
        EXPECT_EQ(guard->clip, "start");
        steps(30);   // "start" lasts 0.5 s
        EXPECT_EQ(guard->clip, "run1");
        EXPECT_EQ(guard->state, State::CHASE);
    }
}

TEST_F(GuardStates, WithEmptyAuthorizedAGuardThatMayLeaveItStandsButStillCatches) {
    // The table above ends a chase at once when authorized is empty. With the bit 0x1000 the chase
    // goes on, but the guard does not move, so the wolf has to be brought within 0.8 m to be
    // caught.
    chase(with(with(watching_rules(), "authorized", json::array()), "mode", 0x1000), Vec3(0, 0, 8));
    steps(10);
    EXPECT_EQ(guard->state, State::CHASE);
    EXPECT_NEAR(guard->global_position().z, -3.0f, 1e-3f);
    wolf->set_global_position(Vec3(0, 0, -2.2f));
    steps(1);
    EXPECT_EQ(guard->state, State::CATCH);
}

TEST_F(GuardStates, TheCatchIsAGrabOrAHitByHeightAndADraw) {
    struct Case {
        const char* name;
        float height;
        bool caught;
        bool may_grab;
    };
    // Together the rows bound the reach: 0.4 m above and 0.6 m below are still caught, 1.5 m above
    // and 1.0 m below are not. Only the level row may end in a grab.
    const Case cases[] = {
        {"level", 0.0f, true, true},
        {"0.4 m above: always a hit", 0.4f, true, false},
        {"0.6 m below: always a hit", -0.6f, true, false},
        {"1.5 m above: jumped over", 1.5f, false, false},
        {"1.0 m below", -1.0f, false, false},
    };
    int grabs = 0, hits = 0;
    for (int round = 0; round < 6; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", round " << round);
            if (guard) guard->queue_free();
            wolf->set_global_position(Vec3(0, 0, 30));   // clear of the new guard's ground snap
            steps(1);
            add_guard(Vec3(0, 0, 0), 0.0f, watching_rules());
            guard->rng.set_seed(uint64_t(round * 31 + 5));
            // A twin of the guard's generator with the same seed, so the test can work out the
            // guard's draw for itself. This holds only while the guard draws nothing between the
            // seeding and the catch; an extra draw there would put the two out of step.
            engine::Rng draw(uint64_t(round * 31 + 5));
            wolf->set_global_position(Vec3(0.6f, guard->global_position().y + c.height, 0.6f));
            wolf->state = WolfState::WALK;
            // The wolf is shared by all rounds, and an earlier catch may have left it locked,
            // dying or with a release counted.
            wolf->locked = false;
            wolf->death_override.clear();
            wolf->carried_releases = 0;
            guard->enter(State::CHASE, "start");
            // The wolf stays in the air; only the guard's step runs.
            guard->catch_player();
            if (!c.caught) {
                EXPECT_EQ(guard->state, State::CHASE);
                continue;
            }
            // Numbers 0 to 49 out of 0 to 99 mean a grab, an even chance. At the other heights
            // `may_grab` is false and the twin is not asked.
            const bool grab = c.may_grab && draw.randi_range(0, 99) < 50;
            ASSERT_EQ(guard->state, State::CATCH);
            EXPECT_EQ(guard->catch_is_grab, grab);
            EXPECT_EQ(guard->clip, grab ? "punch7" : "punch3");
            EXPECT_EQ(wolf->carried_releases, 1);
            // From (0.6, 0.6) the guard lies towards (-0.6, -0.6), an angle of -135 degrees. The
            // guard gets the opposite, 45 degrees, so the two face each other.
            EXPECT_NEAR(wolf->skeleton, std::atan2(-0.6f, -0.6f), 1e-5f);   // faces the guard
            EXPECT_NEAR(guard->yaw(), engine::math::wrap_angle(wolf->skeleton + engine::PI), 1e-5f);
            EXPECT_NEAR(wolf->global_position().x, 0.0f, 1e-5f);
            EXPECT_TRUE(guard->has_collision_exception_with(wolf));
            // A grab holds the wolf locked and alive until "punch7" is over, and 50 steps are 0.83
            // s, just past its end. A hit kills at once, with its own death clip and no lock.
            if (grab) {
                ++grabs;
                EXPECT_TRUE(wolf->locked);
                EXPECT_EQ(wolf->state, WolfState::WALK);
                steps(50);   // "punch7" lasts 0.8 s: the wolf dies when it ends
                EXPECT_EQ(guard->clip, "win");
                EXPECT_FALSE(wolf->locked);
                EXPECT_EQ(wolf->state, WolfState::DULO_DEATH);
                EXPECT_EQ(wolf->death_override, "");
                ASSERT_FALSE(wolf->cue_spans.empty());
                EXPECT_EQ(wolf->cue_spans.front().clip, "dulo_caught");
            } else {
                ++hits;
                EXPECT_FALSE(wolf->locked);
                EXPECT_EQ(wolf->state, WolfState::DULO_DEATH);
                EXPECT_EQ(wolf->death_override, "dulo_hit");
                steps(40);   // "punch3" lasts 0.6 s
                EXPECT_EQ(guard->clip, "win_after_hit");
            }
            // The grab branch reads the first span, which must come from its own catch and not
            // from an earlier one.
            wolf->cue_spans.clear();
            steps(60);
            EXPECT_EQ(guard->state, State::CATCH);   // held until the respawn
        }
    }
    // If every seed drew the same way, one branch above would never have run and the test would
    // still pass; these two lines rule that out.
    EXPECT_GT(grabs, 0);
    EXPECT_GT(hits, 0);
}

TEST_F(GuardStates, ReturningHomeSlowsNearHomeWithItsModeBit) {
    add_guard(Vec3(0, 0, 0), 0.5f, with(watching_rules(), "mode", 0x20000));
    guard->set_global_position(Vec3(0, 0, 12));
    guard->enter(State::RETURN_HOME, "run2");
    steps(2);
    EXPECT_NEAR(std::hypot(guard->velocity.x, guard->velocity.z), 11.0f, 1e-3f);
    EXPECT_EQ(guard->clip, "run2");
    while (guard->global_position().z > 3.5f && guard->state == State::RETURN_HOME) steps(1);
    steps(1);
    EXPECT_NEAR(std::hypot(guard->velocity.x, guard->velocity.z), 2.0f, 1e-3f);
    EXPECT_EQ(guard->clip, "walk1");
    // From 3.5 m at 2 m/s the walk takes about 105 steps, so 200 leave room, and a guard that
    // never arrives fails the next check instead of hanging the test.
    for (int i = 0; i < 200 && guard->state == State::RETURN_HOME; ++i) steps(1);
    EXPECT_EQ(guard->state, State::GUARD);
    EXPECT_EQ(guard->clip, "head2");
    EXPECT_NEAR(guard->yaw(), 0.5f, 1e-5f);
}

TEST_F(GuardStates, ARespawnPutsTheGuardBackHome) {
    chase(watching_rules(), Vec3(0, 0, 8));
    guard->forced_alert = true;
    guard->burnt = true;
    guard->head_phase = 1.0;
    steps(20);
    // Proves that the guard had really left its place: 20 steps at 11 m/s bring it from z = -3 to
    // beyond home. No step runs after the respawn call, so the reset has to be complete when the
    // call returns.
    ASSERT_GT(guard->global_position().z, -1.0f);
    wolf->respawn_at_checkpoint();
    EXPECT_EQ(guard->state, State::GUARD);
    EXPECT_EQ(guard->clip, "head2");
    EXPECT_NEAR(guard->global_position().z, 0.0f, 1e-3f);
    EXPECT_FALSE(guard->forced_alert);
    EXPECT_FALSE(guard->burnt);
    EXPECT_EQ(guard->head_phase, 0.0);
    EXPECT_FALSE(guard->has_collision_exception_with(wolf));
    // Once a patrol was configured, a respawn sends the guard back onto it.
    guard->configure_patrol({Vec3(5, 0, 0), Vec3(-5, 0, 0)}, 2.0f);
    wolf->respawn_at_checkpoint();
    EXPECT_EQ(guard->state, State::PATROL);
    EXPECT_EQ(guard->clip, "walk1");
}

TEST_F(GuardStates, ALockedWolfFreezesAChasingGuard) {
    chase(watching_rules(), Vec3(0, 0, 20));
    steps(10);
    wolf->locked = true;
    const Vec3 at = guard->global_position();
    // The clip's time is compared exactly, as is the position: the freeze stops the animation as
    // well as the movement, and the chase resumes from the same point.
    const double clip_time = guard->clip_time;
    steps(30);
    EXPECT_EQ(guard->state, State::CHASE);
    EXPECT_EQ(guard->global_position(), at);
    EXPECT_EQ(guard->clip_time, clip_time);
    wolf->locked = false;
    steps(5);
    EXPECT_GT(guard->global_position().z, at.z);
}

TEST_F(GuardStates, APatrollingGuardNoticesANoisyWolfOnlyNearby) {
    add_guard(Vec3(0, 0, 0), 0.0f, watching_rules());
    guard->configure_patrol({Vec3(0, 0, -20), Vec3(0, 0, 20)}, 2.0f);
    wolf->state = WolfState::WALK;
    wolf->velocity = Vec3(1, 0, 0);
    // Placed relative to the guard, which is walking its patrol. The same noisy wolf goes
    // unnoticed at 6 m and starts a chase at 4.5 m, so the patrol's limit lies between the two.
    wolf->set_global_position(guard->global_position() + Vec3(0, 0, -6));   // behind, 6 m
    steps(1);
    EXPECT_EQ(guard->state, State::PATROL);
    EXPECT_NEAR(std::hypot(guard->velocity.x, guard->velocity.z), 2.0f, 1e-3f);
    wolf->set_global_position(guard->global_position() + Vec3(0, 0, 4.5f));
    steps(1);
    EXPECT_EQ(guard->state, State::CHASE);
}

TEST_F(GuardStates, ClipCuesPlayThroughThePoolOfVoices) {
    add_guard(Vec3(0, 0, 0), 0.0f, watching_rules());
    ASSERT_EQ(guard->voice_count(), 1);
    guard->play_original_sound(42);   // not in the bank: nothing
    EXPECT_EQ(guard->voice_count(), 1);
    // No steps run between these calls, so the first sound is still playing when the next ones are
    // asked for. Sound 7 uses the voice that already exists, which is why the count stays at 1
    // until a different file needs a second one.
    guard->play_original_sound(7);
    guard->play_original_sound(8);    // the same file, still playing: not doubled
    EXPECT_EQ(guard->voice_count(), 1);
    guard->play_original_sound(9);    // another file while the first plays: a new voice
    EXPECT_EQ(guard->voice_count(), 2);
}

}  // namespace
}  // namespace guard_test
