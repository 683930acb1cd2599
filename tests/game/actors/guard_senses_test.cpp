// The guard's senses against a fake wolf: alert colours, the detection chain (cover, bush, sheep
// costume, hit and pursuit zones, close, noisy, seen, the line of sight) and the head sweep.
#include "engine/core/math.h"
#include "guard_fixture.h"
#include "contracts/bush_contract.h"

namespace guard_test {
namespace {

// Calls the guard's sensing methods directly in place of stepping the world, so a verdict depends
// only on what the test has just set. The fixture parks the fake wolf far away, each test adds a
// guard with its own rules, and the tables then move the wolf or change one condition per row.
// Guard, wolf and bush are shared by all rows of a test, so a row must overwrite or reset whatever
// an earlier one left behind. The head test checks single calls first and lets real steps run only
// at the end.
class FakeBush : public engine::Node, public woolbane::BushContract {
public:
    bool hidden_from_dulo() const override { return still; }
    void reset_to_home() override {}
    bool still = true;
};

class GuardSenses : public GuardWorld {
protected:
    // The level owns the bush; the fixture keeps a borrowed pointer, so rows can hand it to the
    // wolf and take it away without creating another one.
    void SetUp() override {
        GuardWorld::SetUp();
        add_wolf(Vec3(30, 0, 30));
        bush = static_cast<FakeBush*>(level->add_child(std::make_unique<FakeBush>()));
    }
    // The wolf at a bearing (degrees from the guard's +z facing) and distance, in a state and speed.
    void place_wolf(float degrees, float distance, WolfState s = WolfState::IDLE, float speed = 0.0f, float height = 0.0f) {
        // The bearing is measured from +z towards +x: 0 gives (0, 0, 1), 90 gives (1, 0, 0) and
        // 180 gives (0, 0, -1). The velocity runs along the same line, away from the guard, so
        // `speed` is its full length.
        const float a = degrees * engine::PI / 180.0f;
        const Vec3 direction(std::sin(a), 0.0f, std::cos(a));
        wolf->set_global_position(guard->global_position() + direction * distance + Vec3(0, height, 0));
        wolf->state = s;
        wolf->velocity = direction * speed;
    }
    // The order matters: the wolf was moved by hand and no step has run since, so the angle and
    // the alert level are brought up to date before the verdict is asked for.
    bool detects() {
        guard->update_relative_angle();
        guard->update_alert();
        return guard->can_detect_player();
    }
    FakeBush* bush = nullptr;
};

TEST_F(GuardSenses, AlertColoursFollowTheZonesAndTheState) {
    json rules = watching_rules();
    // The boxes overlap only from z = 5 to z = 10. A wolf at z = 7 is in both and gives 1, while
    // one at z = 15 is in orange alone and gives -1: orange counts only together with green.
    rules["green"] = json::array({box(Vec3(-10, -1, 0), Vec3(10, 5, 10))});
    rules["orange"] = json::array({box(Vec3(-10, -1, 5), Vec3(10, 5, 20))});
    add_guard(Vec3(0, 0, 0), 0.0f, rules);
    struct Case {
        const char* name;
        Vec3 at;
        State state;
        int alert;
    };
    const Case cases[] = {
        {"outside both", Vec3(0, 0, -5), State::GUARD, -1},
        {"green only", Vec3(0, 0, 2), State::GUARD, 0},
        {"green and orange", Vec3(0, 0, 7), State::GUARD, 1},
        {"orange only", Vec3(0, 0, 15), State::GUARD, -1},
        {"chasing, outside every zone", Vec3(0, 0, -5), State::CHASE, 2},
        {"catching", Vec3(0, 0, -5), State::CATCH, 2},
        {"stunned, in orange", Vec3(0, 0, 7), State::STUNNED, -1},
        {"hypnotised, in orange", Vec3(0, 0, 7), State::HYPNOTIZED, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wolf->set_global_position(c.at);
        // The state is assigned without `enter`, so no clip or transition takes part. CHASE and
        // CATCH give 2 wherever the wolf is; STUNNED and HYPNOTIZED give -1 even at z = 7, where a
        // guard on watch gives 1.
        guard->state = c.state;
        guard->update_alert();
        EXPECT_EQ(guard->alert_level, c.alert);
    }
}

TEST_F(GuardSenses, TheDetectionChainDecidesInItsOrder) {
    add_guard(Vec3(0, 0, 0), 0.0f, watching_rules());
    add_box(Vec3(20, 1, 0), Vec3(0.2f, 1, 3), "Wall");   // hides the wolf at 90 degrees beyond 20 m
    struct Case {
        const char* name;
        float degrees, distance;
        WolfState state;
        float speed;
        std::function<void()> setup;
        bool detected;
    };
    // Returns a function that does nothing until it is called. It starts from a fresh copy of the
    // watching rules and replaces one key, so two calls in a row do not add up: the second drops
    // the first one's change.
    auto rule = [this](const char* key, json value) { return [this, key, value] {
        json r = watching_rules();
        r[key] = value;
        guard->apply_rules(DuloRules::parse(r, "test rules"));
    }; };
    // Several rows come in pairs around a limit: 9.9 and 10.0 degrees, 0.9 and 1.1 m, 0.06 and
    // 0.04 m/s. Others fix which check wins: a forced alert overrides the sheep costume but
    // neither cover nor the hit zone, and being close at 0.9 m overrides a still bush.
    const Case cases[] = {
        {"seen ahead", 0, 5, WolfState::IDLE, 0, {}, true},
        {"seen at 9.9 degrees", 9.9f, 5, WolfState::IDLE, 0, {}, true},
        {"not seen at 10.0 degrees", 10.0f, 5, WolfState::IDLE, 0, {}, false},
        {"still behind", 180, 3, WolfState::IDLE, 0, {}, false},
        {"close: sneaking at 0.9 m behind", 180, 0.9f, WolfState::SNEAK, 2.5f, {}, true},
        {"sneaking at 1.1 m behind", 180, 1.1f, WolfState::SNEAK, 2.5f, {}, false},
        {"noisy: walking at 0.06 m/s behind", 180, 3, WolfState::WALK, 0.06f, {}, true},
        {"walking at 0.04 m/s behind", 180, 3, WolfState::WALK, 0.04f, {}, false},
        {"running behind", 180, 8, WolfState::RUN, 12.0f, {}, true},
        {"falling behind is never noisy", 180, 3, WolfState::FALL, 5.0f, {}, false},
        {"in a hiding place ahead", 0, 5, WolfState::IDLE, 0,
         rule("hiding", json::array({box(Vec3(-1, -1, 4), Vec3(1, 2, 6))})), false},
        {"behind a wall", 90, 22, WolfState::IDLE, 0, [this] { guard->set_yaw(engine::PI / 2); }, false},
        {"sheep costume walking ahead", 0, 3, WolfState::WALK, 2.5f, [this] { wolf->costume_kind = "sheep"; }, false},
        {"sheep costume with a forced alert", 0, 3, WolfState::WALK, 2.5f,
         [this] { wolf->costume_kind = "sheep"; guard->forced_alert = true; }, true},
        {"behind cover", 0, 5, WolfState::WALK, 6.0f, [this] { wolf->behind_cover = true; }, false},
        {"behind cover with a forced alert", 0, 5, WolfState::WALK, 6.0f,
         [this] { wolf->behind_cover = true; guard->forced_alert = true; }, false},
        {"forced alert, outside the hit zone", 180, 5, WolfState::IDLE, 0,
         [&] { rule("hit", json::array({box(Vec3(-1, -1, -1), Vec3(1, 2, 1))}))(); guard->forced_alert = true; }, false},
        {"still in a bush at 0.9 m, in green only", 180, 0.9f, WolfState::IDLE, 0,
         [&] { rule("orange", json::array())(); wolf->bush = bush; }, true},
        {"still in a bush at 1.5 m, seen ahead", 0, 1.5f, WolfState::IDLE, 0, [this] { wolf->bush = bush; }, false},
        {"moving in a bush ahead", 0, 3, WolfState::WALK, 2.0f, [this] { wolf->bush = bush; bush->still = false; }, true},
        {"outside the hit zone", 0, 5, WolfState::WALK, 6.0f, rule("hit", json::array({box(Vec3(-1, -1, -1), Vec3(1, 2, 1))})),
         false},
        {"outside the pursuit zone", 0, 5, WolfState::WALK, 6.0f,
         rule("pursuit", json::array({box(Vec3(-1, -1, -1), Vec3(1, 2, 1))})), false},
        {"no green zone: never at orange", 0, 5, WolfState::WALK, 6.0f, rule("green", json::array()), false},
        {"outside the leash", 0, 5, WolfState::WALK, 6.0f, [this] { guard->chase_leash_distance = 4.0f; }, false},
        {"locked by a movie", 0, 5, WolfState::IDLE, 0, [this] { wolf->locked = true; }, false},
        {"dying", 0, 5, WolfState::PIT_FALL, 0, {}, false},
        {"fading in after a respawn", 0, 5, WolfState::IDLE, 0, [this] { wolf->fade = 0.5f; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes everything a setup below may change; a new row that touches another field needs
        // its reset here too. A leash of 0 sets no limit, as the row detected at 8 m shows.
        guard->apply_rules(DuloRules::parse(watching_rules(), "test rules"));
        guard->set_yaw(0.0f);
        guard->forced_alert = false;
        guard->chase_leash_distance = 0.0f;
        wolf->costume_kind.clear();
        wolf->behind_cover = false;
        wolf->bush = nullptr;
        wolf->locked = false;
        wolf->fade = 0.0f;
        bush->still = true;
        // Runs after the resets, or they would wipe out the row's condition. Rows with `{}` hold
        // an empty std::function, which throws when called, hence the test.
        if (c.setup) c.setup();
        place_wolf(c.degrees + guard->yaw() * 180.0f / engine::PI, c.distance, c.state, c.speed);
        EXPECT_EQ(detects(), c.detected);
    }
}

TEST_F(GuardSenses, TheHeadSweepsByWholeTicks) {
    json rules = watching_rules();
    rules["head_speed"] = 16;
    rules["max_angle"] = 30;
    add_guard(Vec3(0, 0, 0), 0.0f, rules);
    guard->head_phase = 0.0;
    guard->advance_watch_head(DT);   // 8 whole ticks of 2 ms
    // 16 units for each of 8 ticks is 128 of 4096, or 1/32 of a turn: about 0.196 rad. Its sine,
    // 0.195, times 30 degrees puts the head at about 5.9 degrees.
    const double phase = 16.0 * 8.0 * engine::TAU / 4096.0;
    EXPECT_NEAR(guard->head_phase, phase, 1e-9);
    EXPECT_NEAR(guard->head_yaw, std::sin(phase) * 30.0 * engine::PI / 180.0, 1e-6);
    // The gaze turns with the head: a wolf straight ahead is off by the head's yaw.
    place_wolf(0, 5);
    guard->update_relative_angle();
    EXPECT_NEAR(guard->relative_angle, -guard->head_yaw, 1e-5);
    // Either value at zero must hold the head exactly in the middle. The phase is set back to 0
    // first, since the sine of a phase left over from before would keep the head turned when the
    // speed is 0.
    for (const char* still : {"head_speed", "max_angle"}) {
        SCOPED_TRACE(still);
        json r = rules;
        r[still] = 0;
        guard->apply_rules(DuloRules::parse(r, "test rules"));
        guard->head_phase = 0.0;
        for (int i = 0; i < 30; ++i) guard->advance_watch_head(DT);
        EXPECT_EQ(guard->head_yaw, 0.0f);
    }
    // Standing guard, the head goes on sweeping step by step; the model's head joint follows.
    guard->apply_rules(DuloRules::parse(rules, "test rules"));
    // The wolf still stands 5 m straight ahead, where the guard would see it and leave GUARD once
    // real steps run.
    wolf->set_global_position(Vec3(30, 0, 30));
    steps(10);
    EXPECT_EQ(guard->state, State::GUARD);
    EXPECT_NE(guard->head_yaw, 0.0f);
}

}  // namespace
}  // namespace guard_test
