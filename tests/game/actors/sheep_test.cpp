// A sheep of the flock and without one: the call's follow hysteresis and its ends, walking up to a
// lettuce and eating it, waiting beside a held one, the pause during the wolf's staged actions, the
// sleeper that never walks, and the flock-less steering.
#include <cmath>
#include <string>
#include <vector>

#include "sheep_fixture.h"

namespace guard_test {
namespace {

// Distance on the ground only: height is dropped, so a sheep and a lure whose origins sit at
// different heights still compare by how far the sheep has walked.
float flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Most tests here start from one sheep at (10, 0, 10), outside the pen's [-5, 5] square, so that
// the pen does not decide what it does.
class Sheep : public SheepWorld {
protected:
    // The wolf, then the guard that finds it, then a field sheep and the flock.
    OriginalSheep* field_sheep(const json& settings = json::object()) {
        add_pen_guard();
        OriginalSheep* s = add_real_sheep(Vec3(10, 0, 10), settings);
        add_flock();
        steps(2);
        return s;
    }
};

TEST_F(Sheep, ACalledSheepFollowsFromTwoMetresAndStopsAtOne) {
    OriginalSheep* sheep = field_sheep();
    wolf->costume_kind = "sheep";
    sheep->on_sheep_call(wolf);
    struct Step {
        float distance;
        bool following;
    };
    // 1.5 m lies between the two thresholds and changes nothing.
    const std::vector<Step> table = {{1.5f, false}, {2.0f, true}, {1.5f, true}, {1.0f, false}, {1.5f, false}, {3.0f, true}};
    // The rows share one call and one sheep, so their order matters: 1.5 m gives false, then true,
    // then false again, each time keeping what the row before left. The wolf is placed relative to
    // where the sheep is now, so any step the sheep has taken does not shift the distance.
    for (const Step& s : table) {
        SCOPED_TRACE(s.distance);
        wolf->set_global_position(sheep->global_position() + Vec3(s.distance, 0, 0));
        steps(1);
        EXPECT_TRUE(sheep->call_in_force());
        EXPECT_EQ(sheep->call_following, s.following);
    }
    EXPECT_EQ(sheep->call_actor.get(), wolf);
}

TEST_F(Sheep, ACallEndsWhenTheCallerLeavesItsReachOrItsCostume) {
    struct Case {
        const char* name;
        Vec3 offset;
        std::string costume;
    };
    // Each row breaks one condition and keeps the others. The raised wolf is only about 2.2 m away
    // in a straight line (1.5 across, 1.6 up), so it is the height that ends that call and not the
    // distance.
    for (const Case& c : {Case{"costume off", {1.5f, 0, 0}, ""}, Case{"1.6 m above", {1.5f, 1.6f, 0}, "sheep"},
                          Case{"8.5 m away", {8.5f, 0, 0}, "sheep"}}) {
        SCOPED_TRACE(c.name);
        // The world is rebuilt by hand for each row, since the framework does it only once per
        // test. Pointers taken in an earlier row are dead after this.
        TearDown();
        SetUp();
        OriginalSheep* sheep = field_sheep();
        wolf->costume_kind = "sheep";
        wolf->set_global_position(sheep->global_position() + Vec3(1.5f, 0, 0));
        sheep->on_sheep_call(wolf);
        // At 1.5 m the sheep is called but not yet following, so it only turns. The phase must
        // have left "idle" here, or the check for "idle" below would prove nothing.
        steps(20);
        ASSERT_EQ(sheep->flock_phase, "call_turn");
        wolf->costume_kind = c.costume;
        wolf->set_global_position(sheep->global_position() + c.offset);
        steps(1);
        EXPECT_FALSE(sheep->call_in_force());
        EXPECT_EQ(sheep->call_actor.get(), nullptr);
        EXPECT_EQ(sheep->flock_phase, "idle");
        EXPECT_EQ(sheep->idle_clip(), sheep->idle_animation);
    }
}

TEST_F(Sheep, ASheepSmellsWalksUpToALettuceAndEatsItFromNinetyCentimetres) {
    OriginalSheep* sheep = field_sheep();
    FakeLure* lettuce = add_lure(Kind::LETTUCE, Vec3(10, 0, 13));
    steps(2);
    EXPECT_EQ(sheep->flock_phase, "smell");
    EXPECT_EQ(sheep->idle_clip(), "smel1");
    const Vec3 start = sheep->global_position();
    // With the two steps above this makes 57 steps, 0.95 s at 60 a second, just short of the
    // clip's end.
    steps(55);   // "smel1" lasts a second: the sheep stays put
    EXPECT_LT(flat(sheep->global_position(), start), 1e-3f);
    std::vector<std::string> phases;
    float eat_distance = -1.0f;
    // Stops at the first frame of eating, or after four seconds. A sheep that never eats leaves
    // -1, which passes the upper bound below but fails the lower one.
    for (int i = 0; i < 240 && eat_distance < 0.0f; ++i) {
        steps(1);
        if (phases.empty() || phases.back() != sheep->flock_phase) phases.push_back(sheep->flock_phase);
        if (sheep->flock_phase == "eat") eat_distance = flat(sheep->global_position(), lettuce->global_position());
    }
    EXPECT_EQ(phases, (std::vector<std::string>{"smell", "approach", "eat"}));
    EXPECT_LE(eat_distance, OriginalSheep::TARGET_STOP);
    // The sheep comes from farther out, so this bound shows that it stopped within 5 cm of
    // entering the stopping distance and did not walk on.
    EXPECT_GT(eat_distance, OriginalSheep::TARGET_STOP - 0.05f);
    steps(2);
    EXPECT_EQ(sheep->idle_clip(), "stand1");
    EXPECT_GT(lettuce->bites, 0);
    ASSERT_TRUE(sheep->last_food_position.has_value());
    EXPECT_LT(glm::length(*sheep->last_food_position - lettuce->global_position()), 1e-4f);

    // Held by the wolf: the sheep waits beside it, then follows it when it moves off.
    lettuce->is_held = true;
    steps(2);
    EXPECT_EQ(sheep->flock_phase, "eat");
    EXPECT_EQ(sheep->idle_clip(), "stand2");
    // Counted only after the hold has taken effect, so that bites from before it do not matter.
    const int bites = lettuce->bites;
    steps(10);
    EXPECT_EQ(lettuce->bites, bites);
    lettuce->set_global_position(lettuce->global_position() + Vec3(0, 0, 2.0f));
    steps(2);
    EXPECT_EQ(sheep->flock_phase, "approach");
    EXPECT_EQ(sheep->idle_clip(), "walk3");
}

TEST_F(Sheep, TheFlockStandsStillWhileTheWolfIsInAStagedActionEvenInTheAir) {
    OriginalSheep* sheep = field_sheep();
    add_lure(Kind::LETTUCE, Vec3(10, 0, 14));
    // A second and a half, enough to get past the one-second smelling and be walking when the wolf
    // is locked.
    steps(90);
    ASSERT_EQ(sheep->flock_phase, "approach");
    wolf->locked = true;
    const Vec3 walking = sheep->global_position();
    steps(30);
    EXPECT_LT(glm::length(sheep->global_position() - walking), 1e-4f);
    // Lifted by hand while paused: the pause must hold back the fall as well as the walk. The
    // sheep comes down only once the wolf is unlocked.
    sheep->set_global_position(walking + Vec3(0, 2, 0));
    steps(30);
    EXPECT_NEAR(sheep->global_position().y, walking.y + 2.0f, 1e-4f);
    wolf->locked = false;
    steps(60);
    EXPECT_LT(sheep->global_position().y, walking.y + 0.1f);
}

TEST_F(Sheep, ASleepySheepNeverWalksAndIsNeverLured) {
    OriginalSheep* sheep = field_sheep({{"definition", {{"props", {{"0x0", 1}}}}}});
    ASSERT_TRUE(sheep->sleepy);
    add_lure(Kind::LETTUCE, Vec3(10, 0, 12));
    const Vec3 start = sheep->global_position();
    steps(300);
    EXPECT_LT(flat(sheep->global_position(), start), 1e-4f);
    // The flock itself must offer no lure to this sheep, so its standing still is not just a slow
    // start.
    EXPECT_EQ(flock->attraction(*sheep), nullptr);
    EXPECT_EQ(sheep->flock_phase, "idle");
}

TEST_F(Sheep, WithoutAFlockASheepWalksToALureAtItsOwnSpeedAndStopsByItsKind) {
    struct Case {
        const char* name;
        Kind kind;
        float stop;
        bool eats;
    };
    for (const Case& c : {Case{"a lettuce", Kind::LETTUCE, 0.55f, true}, Case{"a bush", Kind::BUSH, 1.2f, false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        OriginalSheep* sheep = add_real_sheep(Vec3(0, 0, 0));
        FakeLure* lure = add_lure(c.kind, Vec3(0, 0, 4), 5.0f);
        if (c.kind == Kind::BUSH) lure->add_to_group(OriginalSheep::BUSHES_GROUP);
        steps(3);
        const float before = sheep->global_position().z;
        steps(30);
        EXPECT_NEAR((sheep->global_position().z - before) / (30.0f / 60.0f), 1.5f, 0.02f);
        // 230 steps at 1.5 m/s would cover 5.75 m, more than the 3.45 m to the lettuce's stop, so
        // the sheep has arrived and is standing. The 3 cm allowed below is a little over one
        // step's 2.5 cm.
        steps(200);
        EXPECT_NEAR(flat(sheep->global_position(), lure->global_position()), c.stop, 0.03f);
        EXPECT_EQ(lure->bites > 0, c.eats);
        // The phase is "eat" at a bush too, although no bite is taken there; the bite count is
        // what tells the two kinds apart.
        if (c.kind == Kind::BUSH) {
            EXPECT_EQ(sheep->flock_phase, "eat");
            EXPECT_EQ(sheep->idle_clip(), "stand1");
        }
    }
}

}  // namespace
}  // namespace guard_test

namespace guard_test {
namespace {

// Which sheep the costume's bleat may call: never a lost, sleepy, guard-held or penned-in one.
TEST_F(Sheep, OnlyASheepFreeToAnswerAcceptsTheCall) {
    add_pen_guard();
    OriginalSheep* awake = add_real_sheep(Vec3(10, 0, 10));
    OriginalSheep* sleeper = add_real_sheep(Vec3(12, 0, 10), {{"definition", {{"props", {{"0x0", 1}}}}}});
    OriginalSheep* held = add_real_sheep(Vec3(14, 0, 10));
    OriginalSheep* lost = add_real_sheep(Vec3(16, 0, 10));
    OriginalSheep* penned = add_real_sheep(Vec3(0, 0, 0));
    add_flock();
    steps(2);
    // The owner here is the wolf, so the refusal rests on the sheep having an owner and not on
    // that owner being the guard. No step runs from here on, so the flock cannot change these
    // states before they are read.
    held->dulo_recovery_owner = wolf;
    lost->on_blast(lost->global_position());
    struct Case {
        const char* name;
        OriginalSheep* sheep;
        bool accepts;
    };
    // Four sheep stand in the field, yet the penned one accepts: what keeps it in is the flock's
    // outside_sheep, which is set further down.
    const std::vector<Case> cases = {{"awake in the field", awake, true}, {"sleepy", sleeper, false},
                                     {"held by the guard's recovery", held, false}, {"lost", lost, false},
                                     {"in the pen, none outside", penned, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.sheep->accepts_sheep_call(), c.accepts);
    }
    // While another sheep is out of the pen, those inside are kept there.
    flock->outside_sheep = awake;
    EXPECT_FALSE(penned->accepts_sheep_call());
    EXPECT_TRUE(awake->accepts_sheep_call());
}

}  // namespace
}  // namespace guard_test
