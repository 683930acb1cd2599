// The guard's reactions against a fake wolf: the knockout and its restart, the freed grab and the
// still-deadly hit, the flute's spell and its walk, the flute movie's one request, the dynamite's noise,
// the blast's blackening, and the stall rule in the guard's own step (round a wall, round a sheep).
#include "actors/original_dulo_indicator.h"
#include "guard_fixture.h"
#include "mechanics/original_triggered_stone.h"

namespace guard_test {
namespace {

using K = OriginalDulo::KnockoutPhase;

class GuardReactions : public GuardWorld {
protected:
    void SetUp() override {
        GuardWorld::SetUp();
        add_wolf(Vec3(0, 0, 30));
    }
    // A draw seed whose first grab draw grabs (or not).
    static uint64_t seed_for(bool grab) {
        for (uint64_t seed = 1;; ++seed) {
            engine::Rng draw(seed);
            if ((draw.randi_range(0, 99) < 50) == grab) return seed;
        }
    }
    void catch_wolf(bool grab) {
        guard->rng.set_seed(seed_for(grab));
        wolf->set_global_position(Vec3(0.5f, guard->global_position().y, 0.5f));
        guard->enter(State::CHASE, "start");
        guard->catch_player();
        ASSERT_EQ(guard->state, State::CATCH);
        ASSERT_EQ(guard->catch_is_grab, grab);
    }
    void play_flute(const Vec3& at, const json& zones, const json& hypnosis, int n) {
        for (int i = 0; i < n; ++i) {
            guard->on_flute(at, zones, hypnosis);
            steps(1);
        }
    }
};

TEST_F(GuardReactions, ARockKnocksTheGuardOutForItsTimeAndEveryCrushStartsOver) {
    add_guard(Vec3(0, 0, 0), 0.0f, watching_rules());
    guard->set_global_position(Vec3(0, 1.5f, 0));   // knocked down from a ledge's height onto the floor
    EXPECT_TRUE(guard->on_rock_crush(nullptr));
    EXPECT_EQ(guard->state, State::STUNNED);
    EXPECT_EQ(guard->clip, "squash");
    EXPECT_NEAR(guard->global_position().y, 0.001f, 1e-4f);
    steps(1);
    EXPECT_EQ(guard->alert_level, -1);
    steps(32);   // "squash" lasts 0.5 s; the step after the frame that ends it moves on
    EXPECT_EQ(guard->knockout_phase, K::LYING);
    EXPECT_EQ(guard->clip, "squash1");
    steps(60);
    // A second crush while lying: the fall again, and the whole lying time again.
    guard->on_rock_crush(nullptr);
    EXPECT_EQ(guard->knockout_phase, K::FALL);
    EXPECT_DOUBLE_EQ(guard->knockout_remaining, 3.0);
    int lying = 0;
    while (guard->state == State::STUNNED && lying < 1000) {
        steps(1);
        if (guard->knockout_phase == K::LYING) ++lying;
    }
    EXPECT_NEAR(lying * DT, 3.0, 2.5 * DT);   // knockout_seconds of the rules
    EXPECT_EQ(guard->state, State::CHASE);     // it gets up chasing; the far wolf then sends it home
}

// The level's falling stone, dropped by a switch, on the real guard: it keeps the guard down through
// its whole crush window, and the guard gets up its knockout time after the stone's last hit.
TEST_F(GuardReactions, AFallingStoneKeepsTheGuardDownThroughItsCrushWindow) {
    add_guard(Vec3(6, 0, 0), 0.0f, watching_rules());
    auto made = std::make_unique<woolbane::OriginalTriggeredStone>();
    made->apply_settings({{"definition",
                           {{"res", 52},
                            {"directory", "assets/models/falling_stone"},
                            {"boxes", json::array({box(Vec3(-0.5f), Vec3(0.5f))})},
                            {"trigger_delay_ms", 100},
                            {"crush_fraction", 0.5},
                            {"crush_zones", json::array({box(Vec3(5, -1, -1), Vec3(7, 2, 1))})}}}});
    auto* stone = static_cast<woolbane::OriginalTriggeredStone*>(level->add_child(std::move(made)));
    stone->set_global_position(Vec3(6, 3, 0));
    steps(1);
    stone->set_switch(*level, true);
    // A hit restarts "squash": a frame later its time is a single frame in.
    int restarts = 0, last_restart = -1, step = 0;
    for (; step < 600 && (restarts == 0 || guard->state == State::STUNNED); ++step) {
        steps(1);
        if (guard->state == State::STUNNED && guard->clip == "squash" && guard->clip_time < 1.5 * DT) {
            ++restarts;
            last_restart = step;
        }
    }
    EXPECT_GE(restarts, 10);   // hit on every step of the crush window
    EXPECT_EQ(guard->state, State::CHASE);
    // "squash", the lying time and "squash2" after the last hit.
    EXPECT_NEAR((step - last_restart) * DT, 0.5 + 3.0 + 0.5, 4 * DT);
}

TEST_F(GuardReactions, ACrushFreesAGrabbedWolfClearOfTheGuardButNotAHitOne) {
    for (bool grab : {true, false}) {
        SCOPED_TRACE(grab ? "grab" : "hit");
        if (guard) guard->queue_free();
        wolf->set_global_position(Vec3(0, 0, 30));
        wolf->state = WolfState::WALK;
        wolf->locked = false;
        steps(1);
        add_guard(Vec3(0, 0, 0), 0.0f, watching_rules());
        catch_wolf(grab);
        guard->on_rock_crush(nullptr);
        EXPECT_EQ(guard->state, State::STUNNED);
        if (grab) {
            EXPECT_FALSE(wolf->locked);
            EXPECT_EQ(wolf->state, WolfState::FALL);
            EXPECT_FALSE(guard->has_collision_exception_with(wolf));
            // Set down in the open, not inside the guard's capsule.
            EXPECT_GE(OriginalDulo::horizontal_distance(wolf->global_position(), guard->global_position()),
                      OriginalDulo::FREED_CLEARANCE - 1e-3f);
        } else {
            EXPECT_EQ(wolf->state, WolfState::DULO_DEATH);   // the hit's death runs on
            EXPECT_TRUE(guard->has_collision_exception_with(wolf));
        }
    }
}

TEST_F(GuardReactions, TheFluteCharmsOnlyAGuardStandingGuard) {
    const State states[] = {State::GUARD, State::CHASE, State::RETURN_HOME, State::PATROL};
    for (State start : states) {
        SCOPED_TRACE(int(start));
        if (guard) guard->queue_free();
        steps(1);
        add_guard(Vec3(0, 0, 0), 0.0f, watching_rules());
        if (start == State::PATROL) guard->configure_patrol({Vec3(0, 0, 0), Vec3(0, 0, 6)}, 2.0f);
        else if (start != State::GUARD) guard->enter(start, "run2");
        guard->on_flute(Vec3(0, 0, 5), json::array(), json::object());
        EXPECT_EQ(guard->state == State::HYPNOTIZED, start == State::GUARD);
    }
}

TEST_F(GuardReactions, ACharmedGuardWalksToTheTuneStopsSwaysAndGoesHomeAfterIt) {
    add_guard(Vec3(0, 0, 0), 0.0f, watching_rules());
    const json hypnosis = {{"refresh_seconds", 0.5}, {"speed", 3.0}, {"stop_distance", 1.5}, {"stop_delay_seconds", 0.25}};
    play_flute(Vec3(0, 0, 5), json::array(), hypnosis, 32);   // "hypnos1" (0.5 s) first
    EXPECT_EQ(guard->clip, "hypnos2");
    EXPECT_NEAR(guard->global_position().z, 0.0f, 1e-3f);
    play_flute(Vec3(0, 0, 5), json::array(), hypnosis, 30);
    EXPECT_EQ(guard->clip, "walk2");
    EXPECT_NEAR(guard->global_position().z, 1.5f, 0.1f);      // 3 m/s for half a second
    play_flute(Vec3(0, 0, 5), json::array(), hypnosis, 60);
    EXPECT_NEAR(guard->global_position().z, 3.5f, 0.1f);      // stopped 1.5 m short
    EXPECT_EQ(guard->clip, "hypnos2");
    // The player moves aside: the guard faces it at once.
    const Vec3 before = guard->global_position();
    play_flute(Vec3(4, 0, 3.5f), json::array(), hypnosis, 1);
    EXPECT_NEAR(guard->yaw(), std::atan2(4.0f - before.x, 3.5f - before.z), 1e-3f);
    // The tune ends: the spell holds for refresh_seconds, then the guard runs home.
    int held = 0;
    while (guard->state == State::HYPNOTIZED && held < 200) {
        steps(1);
        ++held;
    }
    EXPECT_NEAR(held * DT, 0.5, 3 * DT);
    EXPECT_EQ(guard->state, State::RETURN_HOME);
    EXPECT_EQ(guard->flute_timer, -1.0);
}

TEST_F(GuardReactions, ACharmedGuardStopsAtTheEdgeOfItsZones) {
    add_guard(Vec3(0, 0, 0), 0.0f, watching_rules());
    const json zones = json::array({box(Vec3(-2, -1, -2), Vec3(2, 3, 2))});
    play_flute(Vec3(0, 0, 8), zones, json::object(), 200);
    EXPECT_NEAR(guard->global_position().z, 2.0f, 0.05f);
    EXPECT_LE(guard->global_position().z, 2.0f);
}

TEST_F(GuardReactions, BadHypnosisValuesTakeTheirDefaults) {
    const auto read = OriginalDulo::read_flute_rules(
        {{"refresh_seconds", -1}, {"speed", "fast"}, {"stop_delay_seconds", nullptr}, {"stop_distance", 0.5}});
    EXPECT_DOUBLE_EQ(read.refresh_seconds, OriginalDulo::FLUTE_REFRESH_SECONDS);
    EXPECT_DOUBLE_EQ(read.speed, OriginalDulo::FLUTE_SPEED);
    EXPECT_DOUBLE_EQ(read.stop_delay_seconds, OriginalDulo::FLUTE_STOP_DELAY);
    EXPECT_DOUBLE_EQ(read.stop_distance, 0.5);
    EXPECT_DOUBLE_EQ(OriginalDulo::read_flute_rules("not a record").speed, OriginalDulo::FLUTE_SPEED);
}

TEST_F(GuardReactions, AFluteMovieGuardAsksOnceAndOnlyWithoutPatrol) {
    for (bool patrolling : {false, true}) {
        SCOPED_TRACE(patrolling ? "patrolling" : "standing guard");
        if (guard) guard->queue_free();
        steps(1);
        json rules = watching_rules();
        rules["mode"] = DuloRules::FLUTE_MOVIE;
        add_guard(Vec3(0, 0, 0), 0.0f, rules);
        if (patrolling) guard->configure_patrol({Vec3(0, 0, 0), Vec3(0, 0, 6)}, 2.0f);
        int requests = 0;
        guard->flute_cinematic_requested().connect([&requests] { ++requests; });
        play_flute(Vec3(0, 0, 2), json::array(), json::object(), 3);
        guard->reset_guard();   // a respawn does not allow another request
        play_flute(Vec3(0, 0, 2), json::array(), json::object(), 3);
        EXPECT_EQ(requests, patrolling ? 0 : 1);
        EXPECT_NE(guard->state, State::HYPNOTIZED);
    }
}

TEST_F(GuardReactions, ADynamiteNoiseAlertsTheGuardOnlyNearInsideAndWhileItCanHear) {
    struct Case {
        const char* name;
        Vec3 origin;
        State state;
        int source;
        bool alert;
    };
    json rules = watching_rules();
    rules["authorized"] = json::array({box(Vec3(-40, -5, -2), Vec3(40, 10, 2))});
    const Case cases[] = {
        {"25 m, inside authorized", Vec3(25, 0, 0), State::GUARD, 2, true},
        {"31 m", Vec3(31, 0, 0), State::GUARD, 2, false},
        {"outside authorized", Vec3(0, 0, 20), State::GUARD, 2, false},
        {"too high", Vec3(5, 35, 0), State::GUARD, 2, false},
        {"not the dynamite", Vec3(5, 0, 0), State::GUARD, 0, false},
        {"in CATCH", Vec3(5, 0, 0), State::CATCH, 2, false},
        {"in STUNNED", Vec3(5, 0, 0), State::STUNNED, 2, false},
    };
    add_guard(Vec3(0, 0, 0), 0.0f, rules);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        guard->forced_alert = false;
        guard->enter(c.state, "head2");
        guard->on_loud_noise(c.origin, 30.0f, c.source);
        EXPECT_EQ(guard->forced_alert, c.alert);
    }
}

TEST_F(GuardReactions, ABlastBlackensTheGuardTillTheRespawnAndNothingElse) {
    wolf->set_global_position(Vec3(30, 0, 0));   // out of its sight
    add_guard(Vec3(0, 0, 0), 0.0f, watching_rules());
    ASSERT_NE(guard->indicator(), nullptr);
    guard->on_blast(Vec3(1, 0, 0));
    EXPECT_TRUE(guard->burnt);
    steps(5);
    EXPECT_EQ(guard->state, State::GUARD);   // it goes on guarding
    guard->reset_guard();
    EXPECT_FALSE(guard->burnt);
}

// The guard's own step, where the stall rule meets the slide: a plan made before the way was blocked.
TEST_F(GuardReactions, AGuardRePlansRoundWhatBlocksItAfterItsPlan) {
    struct Case {
        const char* name;
        bool routes;
        bool chase;
    };
    const Case cases[] = {{"home, round a wall, with routes", true, false},
                          {"home, round a sheep, without routes", false, false},
                          {"a chase blocked by a sheep", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (guard) guard->queue_free();
        for (const auto& child : level->children())
            if (child->name().rfind("Wall", 0) == 0 || child->name().rfind("Sheep", 0) == 0) child->queue_free();
        steps(1);
        json rules = watching_rules();
        rules["green"] = json::array();
        rules["orange"] = json::array();
        // A route round the left of whatever blocks the straight way.
        if (c.routes) rules["routes"] = json::array({json::array({raw(Vec3(0, 0, 12)), raw(Vec3(-4, 0, 12)),
                                                                   raw(Vec3(-4, 0, 0)), raw(Vec3(0, 0, 0))})});
        wolf->set_global_position(Vec3(0, 0, 30));
        add_guard(Vec3(0, 0, 0), 0.0f, rules);
        guard->set_global_position(Vec3(0, guard->global_position().y, 12));
        const Vec3 target = c.chase ? Vec3(0, 0, 0) : guard->home;
        if (c.chase) wolf->set_global_position(Vec3(0, 0, 0));
        guard->enter(c.chase ? State::CHASE : State::RETURN_HOME, "run2");
        steps(2);   // the straight plan is made
        ASSERT_EQ(guard->navigator().path.size(), 1u);
        if (c.routes) add_box(Vec3(0, 1.5f, 8), Vec3(2, 1.5f, 0.2f), "Wall");
        else add_sheep(Vec3(0, 0.9f, 9));
        bool arrived = false;
        for (int i = 0; i < 600 && !arrived; ++i) {
            steps(1);
            arrived = c.chase ? guard->state == State::CATCH
                              : guard->state == State::GUARD &&
                                    OriginalDulo::horizontal_distance(guard->global_position(), target) < 0.6f;
        }
        EXPECT_TRUE(arrived);
    }
}

}  // namespace
}  // namespace guard_test
