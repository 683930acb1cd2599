// The flock: which sheep each lure goes to, keeping a lure and the once-a-second buttons, the one pen
// sheep that may be away and the sheep it locks in, the idle-variant token, the staggered think
// ticks, and levels with a guard and no sheep or sheep and no guard.
#include <string>
#include <vector>

#include "sheep_fixture.h"

namespace guard_test {
namespace {

// One lure to be placed for a match case. `strength` works as a reach in metres for a lure found
// by distance: with the default 6, a lettuce exactly 6 m off is still taken and one 6.5 m off is
// not.
struct LureSpec {
    Kind kind;
    Vec3 at;
    float strength = 6.0f;
    bool held = false;
    bool smelled = false;   // a perfume that every sheep smells
};

// One row of the matching table. `expected` runs parallel to `sheep` and holds indices into
// `lures`, so it needs one entry per sheep.
struct MatchCase {
    const char* name;
    std::vector<Vec3> sheep;
    std::vector<LureSpec> lures;
    std::vector<int> expected;   // per sheep: the index of its lure, or -1
};

class Flock : public SheepWorld {};

// The scores are compared over all pairs, not sheep by sheep. In the last row the distances are
// 2.5 m and 2 m for the first sheep, 1.5 m and 6 m for the second. The 1.5 m pair is settled
// first, which leaves the first sheep its other lettuce, hence {1, 0}.
TEST_F(Flock, EachLureGoesToTheSheepWithTheBestScore) {
    // The sheep stand in the field, away from the pen; the first sheep is on its think tick.
    const std::vector<MatchCase> cases = {
        {"the nearer of two sheep gets the lettuce", {{10, 0, 10}, {10, 0, 12}}, {{Kind::LETTUCE, {10, 0, 8}}}, {0, -1}},
        {"a held lettuce at 3 m loses to a free one at 5.9 m",
         {{10, 0, 10}},
         {{Kind::LETTUCE, {13, 0, 10}, 6.0f, true}, {Kind::LETTUCE, {10, 0, 15.9f}}},
         {1}},
        {"a button at 1 m loses to a lettuce at 6 m", {{10, 0, 10}}, {{Kind::PRESSURE_BUTTON, {11, 0, 10}}, {Kind::LETTUCE, {10, 0, 16}}}, {1}},
        {"a button alone is taken on the think tick", {{10, 0, 10}}, {{Kind::PRESSURE_BUTTON, {12, 0, 10}}}, {0}},
        {"a lure beyond its strength", {{10, 0, 10}}, {{Kind::LETTUCE, {10, 0, 16.5f}}}, {-1}},
        {"a lure 1.6 m above", {{10, 0, 10}}, {{Kind::LETTUCE, {10, 1.6f, 12}}}, {-1}},
        {"a lure without strength", {{10, 0, 10}}, {{Kind::BUSH, {10, 0, 11}, 0.0f}}, {-1}},
        {"a perfume goes by smell, after the nearer lettuce",
         {{10, 0, 10}, {12, 0, 10}},
         {{Kind::PERFUME, {30, 0, 30}, 1.0f, false, true}, {Kind::LETTUCE, {10, 0, 12}}},
         {1, 0}},
        {"two sheep and two lettuces: the best pair first", {{10, 0, 10}, {14, 0, 10}},
         {{Kind::LETTUCE, {12.5f, 0, 10}}, {Kind::LETTUCE, {8, 0, 10}}}, {1, 0}},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once and will run TearDown after the body, so
        // tearing down first keeps the calls paired. A fresh world also puts the think ticks back
        // at their start, which the button rows depend on.
        TearDown();
        SetUp();
        add_pen_guard();
        std::vector<OriginalSheep*> sheep;
        for (const Vec3& at : c.sheep) sheep.push_back(add_real_sheep(at));
        std::vector<FakeLure*> lures;
        for (const LureSpec& l : c.lures) {
            FakeLure* lure = add_lure(l.kind, l.at, l.strength);
            lure->is_held = l.held;
            if (l.smelled) lure->smell = [](const Vec3&) { return true; };
            lures.push_back(lure);
        }
        add_flock();
        // One step is enough for a match, but it is the think tick of the first sheep alone; the
        // second has its tick a step later. That is why the rows with a button use a single sheep.
        steps(1);
        for (size_t i = 0; i < sheep.size(); ++i) {
            engine::Node* wanted = c.expected[i] < 0 ? nullptr : lures[size_t(c.expected[i])];
            EXPECT_EQ(flock->attraction(*sheep[i]), wanted) << "sheep " << i;
        }
    }
}

// Once taken, a lettuce is kept without being scored again against newcomers. The second one lies
// 1 m from the sheep, where it would win a fresh match against the first, placed 5 m away.
TEST_F(Flock, ASheepKeepsItsLettuceWhenANearerOneIsPutDown) {
    add_pen_guard();
    OriginalSheep* sheep = add_real_sheep(Vec3(10, 0, 10));
    FakeLure* first = add_lure(Kind::LETTUCE, Vec3(10, 0, 15));
    add_flock();
    steps(5);
    ASSERT_EQ(flock->attraction(*sheep), first);
    EXPECT_EQ(sheep->flock_target.get(), first);
    FakeLure* nearer = add_lure(Kind::LETTUCE, Vec3(sheep->global_position().x + 1.0f, 0, sheep->global_position().z));
    // 90 steps reach past the sheep's second think tick, around step 60, so the choice is shown to
    // hold through a tick as well as between ticks.
    for (int i = 0; i < 90; ++i) {
        steps(1);
        ASSERT_EQ(flock->attraction(*sheep), first) << "step " << i;
    }
    EXPECT_NE(flock->attraction(*sheep), nearer);
}

TEST_F(Flock, AButtonTargetIsOpenToOtherLuresOnlyOnTheThinkTickAndNeverToAnotherButton) {
    struct Case {
        const char* name;
        Kind newcomer;
        bool switches;
    };
    for (const Case& c : {Case{"a lettuce wins on the tick", Kind::LETTUCE, true},
                          Case{"another button never does", Kind::PRESSURE_BUTTON, false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        add_pen_guard();
        OriginalSheep* sheep = add_real_sheep(Vec3(10, 0, 10));
        FakeLure* button = add_lure(Kind::PRESSURE_BUTTON, Vec3(10, 0, 13));
        add_flock();
        // The first of these steps is the think tick that takes the button; the next tick is due
        // around step 60, which is about i = 57 in the loop below.
        steps(3);
        ASSERT_EQ(sheep->flock_target.get(), button);
        ASSERT_EQ(sheep->flock_phase, "button_turn");
        const Vec3 here = sheep->global_position();
        FakeLure* other = add_lure(c.newcomer, Vec3(here.x - 1.0f, 0, here.z));
        int switched_at = -1;
        // 70 tries run past that tick, so a button that is still the target at the end was kept
        // through it, not merely left unasked.
        for (int i = 1; i <= 70 && switched_at < 0; ++i) {
            steps(1);
            if (flock->attraction(*sheep) == other) switched_at = i;
        }
        if (c.switches) {
            // Not before the sheep's next tick, about a second after its first.
            EXPECT_GT(switched_at, 50);
        } else {
            EXPECT_EQ(switched_at, -1);
            EXPECT_EQ(flock->attraction(*sheep), button);
        }
    }
}

// The rows of the table build on each other: a sheep stays where an earlier row put it. When both
// `a` and `b` are out, `a` keeps the place because it left first, and `b` is neither away nor
// locked in. Once `a` is back, `b` takes the place and `a` is locked in with the rest.
TEST_F(Flock, OnlyOnePenSheepIsAwayAndItLocksInTheOthers) {
    add_pen_guard();
    OriginalSheep* a = add_real_sheep(Vec3(0, 0, 0));
    OriginalSheep* b = add_real_sheep(Vec3(2, 0, 0));
    OriginalSheep* c = add_real_sheep(Vec3(-2, 0, 2));
    OriginalSheep* field = add_real_sheep(Vec3(10, 0, 10));
    add_flock();
    steps(2);
    // The two idle clips show which sheep the flock counts as belonging to the pen. This follows
    // where they started, so `field` does not become a pen sheep by walking in later.
    EXPECT_EQ(a->idle_animation, "stand1");
    EXPECT_EQ(field->idle_animation, "stand3");
    struct Step {
        const char* name;
        OriginalSheep* moved;
        Vec3 to;
        OriginalSheep* away;
        std::vector<OriginalSheep*> locked;
    };
    const std::vector<Step> table = {
        {"all at home", nullptr, {}, nullptr, {}},
        {"a pen sheep steps out", a, {8, 0, 0}, a, {b, c}},
        {"a field sheep walks into the pen", field, {0, 0, -3}, a, {b, c, field}},
        {"a second pen sheep steps out", b, {9, 0, 3}, a, {c, field}},
        {"the first comes back", a, {0, 0, 0}, b, {a, c, field}},
        {"the second comes back", b, {2, 0, 0}, nullptr, {}},
        {"a field sheep anywhere is never away", field, {30, 0, 30}, nullptr, {}},
    };
    for (const Step& s : table) {
        SCOPED_TRACE(s.name);
        // The sheep is moved at once, without walking; the step after it lets the flock work out
        // who is away and who is locked in.
        if (s.moved) s.moved->set_global_position(s.to);
        steps(1);
        EXPECT_EQ(flock->outside_sheep.get(), s.away);
        EXPECT_EQ(flock->outside_sheep_node(), s.away);
        for (OriginalSheep* sheep : {a, b, c, field}) {
            // Sheep missing from the row's list must be unrestricted, so an extra lock fails the
            // test as much as a missing one.
            const bool locked = std::find(s.locked.begin(), s.locked.end(), sheep) != s.locked.end();
            EXPECT_EQ(flock->restricted(*sheep), locked) << sheep->name();
        }
    }
}

TEST_F(Flock, ALockedInSheepIsNotLuredAndALostPenSheepStaysAwayUntilItsReset) {
    add_pen_guard();
    OriginalSheep* a = add_real_sheep(Vec3(0, 0, 0));
    OriginalSheep* b = add_real_sheep(Vec3(2, 0, 0));
    add_flock();
    steps(2);
    a->set_global_position(Vec3(8, 0, 0));
    // No step runs between moving `a` out and putting the lettuce down, so `b` gets no step in
    // which it is free with the lettuce in reach.
    FakeLure* lettuce = add_lure(Kind::LETTUCE, b->global_position() + Vec3(0, 0, 1.5f));
    steps(30);
    EXPECT_TRUE(flock->restricted(*b));
    EXPECT_EQ(flock->attraction(*b), nullptr);
    EXPECT_EQ(b->flock_target.get(), nullptr);
    // The pen sheep is lost out there: it stays the one away.
    a->lose("crush");
    steps(5);
    EXPECT_TRUE(a->dead());
    EXPECT_EQ(flock->outside_sheep.get(), a);
    a->reset_to_home();
    steps(2);
    EXPECT_FALSE(a->dead());
    EXPECT_EQ(flock->outside_sheep.get(), nullptr);
    EXPECT_FALSE(flock->restricted(*b));
    // The lettuce has lain there throughout, so the lock was what kept `b` from it. As placed, it
    // is 1.5 m from `b` and 2.5 m from the home of `a`, so `b` is the better match.
    EXPECT_EQ(flock->attraction(*b), lettuce);
}

// The token is held by a living sheep while it plays a variant clip. Nothing steps after the first
// frame, so the clips change only where the test restarts them, and a claim is judged by the
// holder's clip at that moment.
TEST_F(Flock, OneSheepAtATimePlaysAnIdleVariant) {
    add_pen_guard();
    OriginalSheep* a = add_real_sheep(Vec3(10, 0, 10));
    OriginalSheep* b = add_real_sheep(Vec3(14, 0, 10));
    add_flock();
    steps(1);
    ASSERT_TRUE(flock->claim_idle_variant(*a));
    a->restart_clip(OriginalSheep::VARIANT_STAND);
    EXPECT_FALSE(flock->claim_idle_variant(*b)) << "the holder still plays its variant";
    EXPECT_TRUE(flock->claim_idle_variant(*a)) << "the holder asking again keeps it";
    a->restart_clip("stand1");
    EXPECT_TRUE(flock->claim_idle_variant(*b)) << "the holder is idle in a plain clip again";
    EXPECT_EQ(flock->idle_variant_owner.get(), b);
    b->restart_clip(OriginalSheep::VARIANT_BAH);
    b->lose("burn");
    EXPECT_TRUE(flock->claim_idle_variant(*a)) << "a lost holder does not keep it";
    // By now `a` has taken the token over, so a late release from the former holder must leave it
    // in place.
    flock->release_idle_variant(*b);
    EXPECT_EQ(flock->idle_variant_owner.get(), a);
    flock->release_idle_variant(*a);
    EXPECT_EQ(flock->idle_variant_owner.get(), nullptr);
}

TEST_F(Flock, IdleSheepTakeTurnsWithTheirVariants) {
    add_pen_guard();
    std::vector<OriginalSheep*> sheep;
    for (int i = 0; i < 4; ++i) sheep.push_back(add_real_sheep(Vec3(10.0f + 2.0f * i, 0, 10)));
    add_flock();
    int variants_seen = 0;
    for (int i = 0; i < 60 * 60; ++i) {
        steps(1);
        int playing = 0;
        for (OriginalSheep* s : sheep) {
            const std::string clip = s->idle_clip();
            if (clip == OriginalSheep::VARIANT_STAND || clip == OriginalSheep::VARIANT_BAH) ++playing;
        }
        ASSERT_LE(playing, 1) << "step " << i;
        // This adds up steps with a variant playing, not variants started. The check after the
        // loop needs it: without it the limit of one would also pass if no variant was played at
        // all.
        variants_seen += playing;
    }
    EXPECT_GT(variants_seen, 0);
}

// Sheep i is i steps behind the first one on every tick: the fifth has 5, 64 and 124 where the
// first has 1, 60 and 120. The first gap is 59 steps and the next 60.
TEST_F(Flock, ThinkTicksAreStaggeredOneFrameApartAndComeOnceASecond) {
    add_pen_guard();
    std::vector<OriginalSheep*> sheep;
    for (int i = 0; i < 5; ++i) sheep.push_back(add_real_sheep(Vec3(10.0f + 2.0f * i, 0, 10)));
    add_flock();
    std::vector<std::vector<int>> due(5);
    for (int step = 1; step <= 130; ++step) {
        steps(1);
        // The flag is read after every step because it stands for the tick's own step and is down
        // again on the next.
        for (int i = 0; i < 5; ++i)
            if (sheep[size_t(i)]->button_think_due) due[size_t(i)].push_back(step);
    }
    // The first tick comes on the first step, then a second after the timer first ran out.
    EXPECT_EQ(due[0], (std::vector<int>{1, 60, 120}));
    EXPECT_EQ(due[4], (std::vector<int>{5, 64, 124}));
}

// Without a guard there is no sheep away and no lock, even with the two sheep 8 m apart, while
// lures are still matched. Without sheep the guard is still found and its state followed.
TEST_F(Flock, ALevelWithoutGuardOrWithoutSheepRuns) {
    {
        SCOPED_TRACE("sheep and no guard");
        OriginalSheep* a = add_real_sheep(Vec3(0, 0, 0));
        OriginalSheep* b = add_real_sheep(Vec3(8, 0, 0));
        FakeLure* lettuce = add_lure(Kind::LETTUCE, Vec3(0, 0, 2));
        add_flock();
        steps(60);
        EXPECT_EQ(flock->guard_node(), nullptr);
        EXPECT_FALSE(flock->guard_chasing());
        EXPECT_EQ(flock->outside_sheep_node(), nullptr);
        EXPECT_FALSE(flock->restricted(*b));
        EXPECT_EQ(flock->members(), (std::vector<engine::Node*>{a, b}));
        EXPECT_EQ(flock->attraction(*a), lettuce);
    }
    // The second scenario needs a level with no sheep, so the first one's world is dropped; its
    // node pointers end with their block.
    TearDown();
    SetUp();
    {
        SCOPED_TRACE("a guard and no sheep");
        OriginalDulo* dulo = add_pen_guard(Vec3(0, 0, 0));
        add_flock();
        steps(30);
        EXPECT_EQ(flock->guard_node(), dulo);
        EXPECT_TRUE(flock->members().empty());
        EXPECT_FALSE(flock->guard_chasing());
        // No step follows the change of state, so the flock must read the guard's state when
        // asked. Catching counts as chasing too.
        dulo->enter(State::CHASE, "run1");
        EXPECT_TRUE(flock->guard_chasing());
        dulo->enter(State::CATCH, "punch3");
        EXPECT_TRUE(flock->guard_chasing());
    }
}

}  // namespace
}  // namespace guard_test
