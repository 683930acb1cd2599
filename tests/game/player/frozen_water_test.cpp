// Freezing water: the current's table, when the wolf turns to ice, the frozen float on the current,
// the iris and the return to the checkpoint, a frozen river that takes the block, the escape on the
// shore with its presses, its shiver and its end, and a death or a missing model or sound on the way.
#include <algorithm>
#include <string>
#include <vector>

#include "contracts/frozen_river_contract.h"
#include "engine/core/log.h"
#include "models/original_cinematic_actor.h"
#include "water_fixture.h"

namespace wolf_test {
namespace {

using woolbane::FrozenRiverContract;
using woolbane::OriginalFrozenWater;
using Phase = OriginalFrozenWater::ShorePhase;

constexpr int64_t FREEZING = WaterZone::FREEZING;
constexpr double SHAKE_START_S = 0.5, SHAKE_S = 1.0, BREAK_S = 0.75;   // the fixture's clip records

TEST(WaterCurrent, TheFlagBitsGiveSpeedAndDirection) {
    struct Case {
        const char* name;
        int64_t flags;
        Vec3 velocity;
    };
    const int64_t slow = WaterZone::SLOW_CURRENT, fast = WaterZone::FAST_CURRENT;
    const int64_t west = WaterZone::CURRENT_WEST, east = WaterZone::CURRENT_EAST;
    const int64_t south = WaterZone::CURRENT_SOUTH, north = WaterZone::CURRENT_NORTH;
    const std::vector<Case> cases = {
        {"bits 28 and 29: the diagonal at 2 m/s", east | south, {1.42f, 0, 1.42f}},
        {"23 wins over 26", slow | fast | east, {1.0f, 0, 0}},
        {"26 alone is fast", fast | west, {-4.0f, 0, 0}},
        {"28 wins over 27", west | east, {2.0f, 0, 0}},
        {"30 wins over 29", south | north, {0, 0, -2.0f}},
        {"a slow diagonal", slow | west | north, {-0.71f, 0, -0.71f}},
        {"no direction bit", slow | fast | FREEZING, {0, 0, 0}},
        {"no bits", 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3 v = OriginalWaterMotion::water_current(c.flags);
        EXPECT_NEAR(v.x, c.velocity.x, 1e-5f);
        EXPECT_EQ(v.y, 0.0f);
        EXPECT_NEAR(v.z, c.velocity.z, 1e-5f);
    }
}

// A river that takes the frozen wolf where `contains` holds, moves it along -z while it owns it, and
// can drop it on a shore as the crane does.
class FakeRiver : public Node3D, public FrozenRiverContract {
public:
    FakeRiver(std::string name, bool holds) : Node3D(std::move(name)), holds_(holds) {}
    bool contains(const Vec3&) const override { return holds_; }
    bool register_actor(Node& actor) override {
        ++registers;
        cargo = dynamic_cast<TovikController*>(&actor);
        return cargo != nullptr;
    }
    bool owns(const Node& actor) const override { return cargo == &actor; }
    void drop_on_shore(const Vec3& at) {
        TovikController* wolf = cargo;
        cargo = nullptr;
        wolf->set_global_position(at);
        wolf->water_motion->begin_shore(*wolf);
    }
    static constexpr float SPEED = 1.5f;
    TovikController* cargo = nullptr;
    int registers = 0;

protected:
    void on_ready() override {
        add_to_group(GROUP);
        set_physics_process_priority(150);
    }
    void physics_process(double delta) override {
        if (cargo) cargo->set_global_position(cargo->global_position() + Vec3(0, 0, -SPEED * float(delta)));
    }

private:
    bool holds_;
};

// A deep pool (top at y = 0, bottom at y = -10, 20 m across) and a shore of ground beyond it at x 40.
class FrozenWater : public WaterWorld {
protected:
    void pool(int64_t flags) {
        add_box(Vec3(40, -0.5f, 0), Vec3(10, 0.5f, 10), "Shore");
        add_wolf(Vec3(40, 0.01f, 0), test_clips(0.3f, {{"frozen_float", 1.0f}, {"frozen_shake_start", SHAKE_START_S},
                                                      {"frozen_shake", SHAKE_S}, {"frozen_break", BREAK_S},
                                                      {"frozen_shiver", 1.0f}}));
        wolf->clip_player()->looping_clips.insert({"frozen_float", "frozen_shake", "frozen_shiver"});
        add_environment({water_box(Vec3(-10, -10, -10), Vec3(10, 0, 10), flags)});
        steps(30);
    }
    OriginalFrozenWater& ice() { return swim().frozen; }
    // Walked into the water at `at` (no plunge): frozen after its first swimming step.
    void frozen_at(Vec3 at) {
        drop_at(at, Vec3(0.0f));
        steps(2);
        ASSERT_TRUE(ice().frozen);
        ASSERT_EQ(wolf->current_state(), WolfState::FROZEN_FLOAT);
    }
    // Set down on the shore as a river's crane does, and settled on the ground there.
    void ashore() {
        wolf->set_global_position(Vec3(40, 0.3f, 0));
        wolf->water_motion->begin_shore(*wolf);
        steps(20);
        ASSERT_EQ(ice().shore_phase, Phase::GROUND);
        ASSERT_TRUE(wolf->is_on_floor());
    }
    // Presses of `key` at the given steps from now, each released a step later.
    void presses_at(const std::vector<int>& at, const char* key = "action") {
        InputScript s;
        for (int step : at) s.press(step, key).release(step + 1, key);
        play(s);
    }
    static int seconds(double s) { return int(s * 60.0 + 0.5); }
};

TEST_F(FrozenWater, TheWolfFreezesOnceItsPlungeIsOverAndOnlyInWaterWithASurface) {
    struct Case {
        const char* name;
        int64_t flags;
        bool freezes;
    };
    for (const Case c : {Case{"freezing", FREEZING, true}, Case{"freezing without a surface", FREEZING | WaterZone::NO_SURFACE, false},
                         Case{"plain water", 0, false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        pool(c.flags);
        drop_at(Vec3(0, -0.5f, 0), Vec3(0, -15.0f, 0));
        steps(1);
        ASSERT_TRUE(swim().sinking);
        while (swim().sinking) {
            ASSERT_FALSE(ice().frozen);
            ASSERT_EQ(wolf->current_state(), WolfState::SWIM);
            steps(1);
        }
        steps(1);
        EXPECT_EQ(ice().frozen, c.freezes);
        EXPECT_EQ(wolf->current_state(), c.freezes ? WolfState::FROZEN_FLOAT : WolfState::SWIM);
        const auto* block = dynamic_cast<woolbane::OriginalCinematicActor*>(wolf->find_child("FrozenWaterBlock"));
        EXPECT_EQ(block != nullptr && block->visible(), c.freezes);
    }
}

TEST_F(FrozenWater, TheBlockKeepsToTheFloatLineAndDriftsOnTheCurrent) {
    struct Case {
        const char* name;
        int64_t flags;
        Vec3 per_second;
    };
    for (const Case c : {Case{"still water", FREEZING, {0, 0, 0}},
                         Case{"bits 28 and 29", FREEZING | WaterZone::CURRENT_EAST | WaterZone::CURRENT_SOUTH, {1.42f, 0, 1.42f}}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        pool(c.flags);
        frozen_at(Vec3(-5, -OriginalWaterMotion::SWIM_DEPTH, -5));
        steps(30);
        const float float_line = -OriginalWaterMotion::SWIM_DEPTH - 0.15f;
        EXPECT_NEAR(wolf->global_position().y, float_line, 1e-3f);
        const Vec3 from = wolf->global_position();
        steps(60);
        const Vec3 moved = wolf->global_position() - from;
        EXPECT_NEAR(moved.x, c.per_second.x, 0.02f);
        EXPECT_NEAR(moved.y, 0.0f, 1e-3f);
        EXPECT_NEAR(moved.z, c.per_second.z, 0.02f);
        EXPECT_EQ(wolf->current_state(), WolfState::FROZEN_FLOAT);
    }
}

TEST_F(FrozenWater, UnclaimedTheIrisClosesFromTwentySecondsAndTheWolfIsBackAtItsCheckpointAtTwentyOne) {
    pool(FREEZING);
    wolf->set_checkpoint(Vec3(42, 0, 2), 0.0f, Vec3(0.0f));
    int respawns = 0;
    wolf->respawned().connect(wolf, [&] { ++respawns; });
    frozen_at(Vec3(0, -OriginalWaterMotion::SWIM_DEPTH, 0));
    const int frozen_steps = 1;   // frozen_at's last step froze the wolf; the float counts from the next
    steps(seconds(20.0) - frozen_steps - 1);
    EXPECT_FALSE(companions->iris);
    EXPECT_EQ(companions->fade, 0.0f);
    steps(seconds(0.5) + 1);
    EXPECT_TRUE(companions->iris);
    EXPECT_NEAR(companions->fade, 0.5f, 0.02f);
    EXPECT_EQ(wolf->current_state(), WolfState::FROZEN_FLOAT);
    steps(seconds(0.5) - 1);
    EXPECT_EQ(respawns, 0);
    steps(1);
    // 21 s: back at the checkpoint, black behind the iris, with the ordinary second of fade-in.
    EXPECT_EQ(respawns, 1);
    EXPECT_EQ(wolf->current_state(), WolfState::IDLE);
    EXPECT_NEAR(glm::length(wolf->global_position() - Vec3(42, 0, 2)), 0.0f, 0.02f);
    EXPECT_FLOAT_EQ(wolf->restart_fade_remaining, TovikController::RESTART_FADE_DURATION);
    EXPECT_TRUE(companions->iris);
    EXPECT_EQ(companions->fade, 1.0f);
    EXPECT_FALSE(ice().frozen);
    EXPECT_FALSE(swim().zone.has_value());
    EXPECT_FALSE(wolf->find_child("FrozenWaterBlock")->visible());
    steps(seconds(0.5));
    EXPECT_NEAR(companions->fade, 0.5f, 0.02f);
    steps(seconds(0.5) + 1);
    EXPECT_EQ(companions->fade, 0.0f);
    EXPECT_FALSE(companions->iris);
    EXPECT_EQ(respawns, 1);
}

TEST_F(FrozenWater, ARiverThatOwnsTheBlockMovesItAndSetsItDownOnTheShore) {
    pool(FREEZING);
    auto* outside = static_cast<FakeRiver*>(scene->add_child(std::make_unique<FakeRiver>("RiverElsewhere", false)));
    auto* river = static_cast<FakeRiver*>(scene->add_child(std::make_unique<FakeRiver>("River", true)));
    steps(1);
    frozen_at(Vec3(0, -OriginalWaterMotion::SWIM_DEPTH, 0));
    EXPECT_EQ(outside->registers, 0);
    EXPECT_EQ(river->registers, 1);
    // The river alone moves the block; the frozen float neither drifts nor counts its time.
    const Vec3 from = wolf->global_position();
    steps(seconds(2.0));
    const Vec3 moved = wolf->global_position() - from;
    EXPECT_NEAR(moved.z, -2.0f * FakeRiver::SPEED, 0.03f);
    EXPECT_NEAR(moved.x, 0.0f, 1e-4f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-4f);
    EXPECT_EQ(ice().frozen_time, 0.0);
    EXPECT_EQ(wolf->current_state(), WolfState::FROZEN_FLOAT);
    // Set down on the shore: out of the water, in the shore block, waiting for the first press.
    river->drop_on_shore(Vec3(40, 0.5f, 0));
    EXPECT_EQ(ice().shore_phase, Phase::GROUND);
    EXPECT_FALSE(ice().frozen);
    EXPECT_FALSE(swim().zone.has_value());
    EXPECT_EQ(wolf->current_state(), WolfState::FROZEN_FLOAT);
    EXPECT_EQ(wolf->velocity, Vec3(0.0f));
    EXPECT_FALSE(wolf->find_child("FrozenWaterBlock")->visible());
    steps(seconds(3.0));
    EXPECT_TRUE(wolf->is_on_floor());
    EXPECT_NEAR(wolf->global_position().x, 40.0f, 1e-3f);
    EXPECT_EQ(ice().shore_phase, Phase::GROUND);
    EXPECT_EQ(wolf->current_state(), WolfState::FROZEN_FLOAT);
}

TEST_F(FrozenWater, OnTheShoreTenPressesOverTheShakeBreakTheIce) {
    // Step 0 starts the shake, which runs from SHAKE_START_S; each cycle lasts SHAKE_S.
    const int shake = seconds(SHAKE_START_S), cycle = seconds(SHAKE_S);
    auto spaced = [](int first, int count) {
        std::vector<int> at;
        for (int i = 0; i < count; ++i) at.push_back(first + 4 * i);
        return at;
    };
    struct Case {
        const char* name;
        const char* key;
        std::vector<int> hammering;   // the presses after the starting one
        int cycles;                   // until the break; 0: none
    };
    const std::vector<Case> cases = {
        {"ten in the first cycle", "action", spaced(shake + 5, 10), 1},
        {"the use key counts alike", "use_item", spaced(shake + 5, 10), 1},
        {"ten over two cycles", "action", [&] {
             std::vector<int> at = spaced(shake + 5, 6);
             for (int s : spaced(shake + cycle + 5, 4)) at.push_back(s);
             return at;
         }(), 2},
        {"two during the start, eight in the shake", "action", [&] {
             std::vector<int> at = spaced(5, 2);
             for (int s : spaced(shake + 5, 8)) at.push_back(s);
             return at;
         }(), 1},
        {"nine alone do not", "action", spaced(shake + 5, 9), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        pool(FREEZING);
        ashore();
        std::vector<int> at = {0};
        at.insert(at.end(), c.hammering.begin(), c.hammering.end());
        presses_at(at, c.key);
        steps(1);
        EXPECT_EQ(ice().shore_phase, Phase::START);
        const int last_cycle = std::max(c.cycles, 1);
        steps(shake + cycle * last_cycle - 3);
        EXPECT_EQ(ice().shore_phase, Phase::SHAKE);
        steps(4);
        if (c.cycles == 0) {
            // Not enough: the shake goes on with the count kept.
            EXPECT_EQ(ice().shore_phase, Phase::SHAKE);
            EXPECT_EQ(ice().presses, 9);
            continue;
        }
        ASSERT_EQ(ice().shore_phase, Phase::BREAK);
        EXPECT_EQ(wolf->current_clip(), "frozen_break");
        steps(seconds(BREAK_S));
        ASSERT_EQ(ice().shore_phase, Phase::SHIVER);
        EXPECT_EQ(wolf->current_clip(), "frozen_shiver");
        EXPECT_TRUE(ice().detached);
        // The shiver lasts 4 s, then the wolf stands free with its safe place on the shore.
        steps(seconds(OriginalFrozenWater::SHIVER_SECONDS) - 2);
        EXPECT_EQ(ice().shore_phase, Phase::SHIVER);
        EXPECT_EQ(wolf->current_state(), WolfState::FROZEN_FLOAT);
        steps(2);
        EXPECT_EQ(ice().shore_phase, Phase::NONE);
        EXPECT_EQ(wolf->current_state(), WolfState::IDLE);
        EXPECT_NEAR(glm::length(wolf->safe_position() - wolf->global_position()), 0.0f, 1e-4f);
        EXPECT_NEAR(wolf->safe_position().x, 40.0f, 1e-3f);
        // Free: it walks off.
        presses_at({});
        input().action_press("move_forward");
        steps(30);
        EXPECT_EQ(wolf->current_state(), WolfState::WALK);
        input().action_release("move_forward");
    }
}

TEST_F(FrozenWater, AStartingPressAloneFallsBackToTheGroundAfterTheFirstShake) {
    pool(FREEZING);
    ashore();
    presses_at({0});
    steps(seconds(SHAKE_START_S + SHAKE_S) - 1);
    EXPECT_EQ(ice().shore_phase, Phase::SHAKE);
    steps(2);
    EXPECT_EQ(ice().shore_phase, Phase::GROUND);
    EXPECT_EQ(wolf->current_clip(), "frozen_float");
    // And it waits there for as long as no key is pressed.
    steps(seconds(5.0));
    EXPECT_EQ(ice().shore_phase, Phase::GROUND);
    EXPECT_EQ(wolf->current_state(), WolfState::FROZEN_FLOAT);
}

TEST_F(FrozenWater, ADeathEndsTheIceAfloatAndAshore) {
    for (const bool on_shore : {false, true}) {
        SCOPED_TRACE(on_shore ? "on the shore" : "afloat");
        TearDown();
        SetUp();
        pool(FREEZING);
        if (on_shore) {
            ashore();
            presses_at({0, 40});
            steps(45);
            ASSERT_EQ(ice().shore_phase, Phase::SHAKE);
        } else {
            frozen_at(Vec3(0, -OriginalWaterMotion::SWIM_DEPTH, 0));
        }
        wolf->set_state(WolfState::DULO_DEATH);
        steps(1);
        EXPECT_FALSE(ice().frozen);
        EXPECT_EQ(ice().shore_phase, Phase::NONE);
        EXPECT_TRUE(wolf->is_dying());
        if (!on_shore) {
            EXPECT_FALSE(wolf->find_child("FrozenWaterBlock")->visible());
        }
    }
}

// The shore block and its sounds sit in other levels' folders, which this content lacks (only the
// ice block is here): each is skipped with one warning, and the wolf still breaks out and goes free.
TEST_F(FrozenWater, MissingShoreModelAndSoundsAreWarnedOnceAndTheWolfStillGoesFree) {
    pool(FREEZING);
    LogCapture captured;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ashore();
        std::vector<int> at = {0};
        for (int i = 0; i < 10; ++i) at.push_back(seconds(SHAKE_START_S) + 5 + 3 * i);
        presses_at(at);
        steps(seconds(SHAKE_START_S + SHAKE_S + BREAK_S + OriginalFrozenWater::SHIVER_SECONDS) + 5);
        EXPECT_EQ(ice().shore_phase, Phase::NONE);
        EXPECT_EQ(wolf->current_state(), WolfState::IDLE);
    }
    auto warnings_naming = [&](const std::string& path) {
        return std::count_if(captured.lines().begin(), captured.lines().end(), [&](const LogCapture::Line& l) {
            return l.level == LogLevel::Warning && l.text.find(path) != std::string::npos;
        });
    };
    EXPECT_EQ(warnings_naming(OriginalFrozenWater::SHORE_SCENE), 1);
    EXPECT_EQ(warnings_naming(OriginalFrozenWater::BREAK_LOOP), 1);
    EXPECT_EQ(warnings_naming(OriginalFrozenWater::SHIVER_LOOP), 1);
    EXPECT_EQ(wolf->find_child("FrozenShoreBlock"), nullptr);
}

}  // namespace
}  // namespace wolf_test
