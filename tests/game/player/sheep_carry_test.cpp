// The wolf and a sheep: the lift test's edges, lifting, carrying and putting a sheep down through the
// staged actions and the placement probe, also at the goal, the carry's speeds, its crouch-then-rise jump and its
// walk-off, and a sheep knocked into the void ending the attempt with the iris.
#include <cmath>
#include <string>
#include <vector>

#include "actors/original_sheep.h"
#include "actors/sheep_animation_audio.h"
#include "audio/original_character_audio.h"
#include "player/original_item_actions.h"
#include "player/original_sheep_carry.h"
#include "water_fixture.h"

namespace wolf_test {
namespace {

using woolbane::OriginalItemActions;
using woolbane::OriginalSheep;
using woolbane::OriginalSheepCarry;
using CarryPhase = woolbane::OriginalSheepCarry::Phase;

constexpr float JUMP_START_LENGTH = 0.2f;

std::vector<std::pair<std::string, float>> carry_clips() {
    return {{"sheep_lift", 0.5f},          {"sheep_lift_end", 0.3f},       {"sheep_drop", 0.5f},
            {"sheep_drop_end", 0.3f},      {"sheep_carry_idle", 1.0f},     {"sheep_carry_tired", 1.5f},
            {"sheep_carry_walk", 0.8f},    {"sheep_carry_sneak", 1.0f},    {"sheep_carry_jump_start", JUMP_START_LENGTH},
            {"sheep_carry_jump", 0.3f},    {"sheep_carry_apex", 0.2f},     {"sheep_carry_fall", 0.5f},
            {"sheep_carry_land_move", 0.2f}, {"sheep_carry_land_idle", 0.3f}};
}

class SheepCarry : public WolfWorld {
protected:
    void SetUp() override {
        WolfWorld::SetUp();
        add_floor();
    }
    // The wolf at the origin facing +z with a real sequencer.
    void add_staged_wolf() {
        auto made = std::make_unique<StagedCompanions>();
        staged = made.get();
        add_wolf(Vec3(0, 0.01f, 0), test_clips(0.3f, carry_clips()));
        // add_wolf gave recording companions; swap in the staged ones before anything runs.
        wolf->set_companions(std::move(made));
        companions = staged;
        staged->actions = wolf->add_new_child<OriginalItemActions>();
        staged->on_cancel = [this] { staged->actions->cancel(); };
        steps(30);
        wolf->set_skeleton_yaw(0.0f);
        ASSERT_TRUE(wolf->can_use_inventory());
    }
    OriginalSheep* add_sheep(const Vec3& at, const char* model = "assets/models/none/worn") {
        auto made = std::make_unique<OriginalSheep>();
        made->visual_scene = model;
        sheep = static_cast<OriginalSheep*>(scene->add_child(std::move(made)));
        sheep->set_position(at);
        steps(2);
        return sheep;
    }
    // Lifts the sheep with the action and lets the two lift stages play out.
    void lift() {
        ASSERT_TRUE(sheep->interact(*wolf));
        steps(60);
        ASSERT_EQ(sheep->carried_by(), wolf);
        ASSERT_FALSE(staged->actions->busy());
    }
    StagedCompanions* staged = nullptr;
    OriginalSheep* sheep = nullptr;
};

TEST_F(SheepCarry, TheLiftTestNeedsTheSheepNearAndInFront) {
    struct Case {
        const char* name;
        Vec3 at;
        bool lifts;
    };
    const std::vector<Case> cases = {
        {"1.2 m in front", {0, 0, 1.2f}, true},       {"1.2 m behind", {0, 0, -1.2f}, false},
        {"beside it", {1.2f, 0, 0}, true},             {"0.04 m behind", {0, 0, -0.04f}, true},
        {"1.3 m in front", {0, 0, 1.3f}, false},       {"0.9 m up on a step", {0, 0.9f, 1.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        add_staged_wolf();
        add_sheep(Vec3(5, 0, 5));
        // Put there just before asking: so near, a step would push the two bodies apart.
        sheep->set_global_position(c.at);
        EXPECT_EQ(sheep->can_interact(*wolf), c.lifts);
    }
}

TEST_F(SheepCarry, TheWolfLiftsCarriesAndPutsASheepDownInFrontOfIt) {
    add_staged_wolf();
    add_sheep(Vec3(0, 0, 1.0f));
    const Vec3 home = sheep->home;
    lift();
    EXPECT_EQ(wolf->carried_sheep.get(), sheep);
    ASSERT_NE(sheep->carry_controller, nullptr);
    EXPECT_TRUE(sheep->is_shape_disabled(0));
    EXPECT_GT(sheep->global_position().y, wolf->global_position().y + 0.5f);
    // Carried along: walk forward for a second.
    const Vec3 start = wolf->global_position();
    InputScript walk;
    walk.press(0, "move_forward").release(60, "move_forward");
    play(walk);
    steps(90);
    const Vec3 wolf_at = wolf->global_position();
    EXPECT_GT(glm::length(wolf_at - start), 3.0f);
    EXPECT_LT(std::hypot(sheep->global_position().x - wolf_at.x, sheep->global_position().z - wolf_at.z), 0.9f);
    // Down again: the placement probe finds the spot in front.
    ASSERT_TRUE(sheep->can_interact(*wolf));
    ASSERT_TRUE(sheep->interact(*wolf));
    steps(60);
    EXPECT_EQ(sheep->carried_by(), nullptr);
    EXPECT_FALSE(wolf->carried_sheep);
    EXPECT_EQ(sheep->carry_controller, nullptr);
    EXPECT_FALSE(sheep->is_shape_disabled(0));
    const Vec3 down = sheep->global_position();
    EXPECT_GT(glm::dot(down - wolf->global_position(), wolf->item_facing()), 0.5f);
    EXPECT_NEAR(down.y, 0.0f, 0.05f);
    EXPECT_GT(glm::length(down - home), 2.0f);
}

TEST_F(SheepCarry, WithNoRoomInFrontTheSheepStaysUp) {
    add_staged_wolf();
    add_sheep(Vec3(0, 0, 1.0f));
    lift();
    add_box(Vec3(0, 1, 1.2f), Vec3(2, 1, 0.2f), "Wall");
    ASSERT_TRUE(sheep->interact(*wolf));
    steps(60);
    EXPECT_EQ(sheep->carried_by(), wolf);
    EXPECT_EQ(sheep->idle_clip(), "stand8");
}

TEST_F(SheepCarry, TheGoalPutDownSetsTheSheepDownAndCallsBackOnce) {
    add_staged_wolf();
    add_sheep(Vec3(0, 0, 1.0f));
    EXPECT_FALSE(sheep->put_down_at_goal([] {})) << "not carried";
    lift();
    int done = 0;
    ASSERT_TRUE(sheep->put_down_at_goal([&] { ++done; }));
    ASSERT_TRUE(sheep->goal_putdown_target.has_value());
    const Vec3 spot = *sheep->goal_putdown_target;
    steps(60);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(sheep->carried_by(), nullptr);
    EXPECT_FALSE(sheep->goal_putdown_target.has_value());
    EXPECT_LT(glm::length(sheep->global_position() - spot), 0.01f);
    EXPECT_GT(glm::dot(spot - wolf->global_position(), wolf->item_facing()), 0.5f);
}

TEST_F(SheepCarry, ACarriedSheepMakesNoHops) {
    // The fixture rig's "run2" hops at 0.2 s of its 0.4 s, "stand8" at 0.5 s of its 1 s.
    add_staged_wolf();
    add_sheep(Vec3(0, 0, 1.0f), "assets/models/sheep/worn");
    woolbane::OriginalCharacterAudio* hop = sheep->animation_audio()->voice();
    auto hops = [&](int frames) {
        int count = 0;
        for (int i = 0; i < frames; ++i) {
            steps(1);
            if (hop->is_playing()) ++count;
            hop->stop();
        }
        return count;
    };
    sheep->restart_clip("run2");
    EXPECT_EQ(hops(50), 2) << "standing, its running legs hop";   // at 0.2 and 0.6 s
    lift();
    InputScript walk;
    walk.press(0, "move_forward").release(60, "move_forward");
    play(walk);
    EXPECT_EQ(hops(30), 0);
    EXPECT_EQ(sheep->idle_clip(), "run2");
    EXPECT_EQ(hops(90), 0);
}

struct SpeedCase {
    const char* name;
    bool sneak;
    float speed;
    int steps_to_reach;   // from standstill at 1/60 s
};

TEST_F(SheepCarry, TheCarryWalksAndSneaksSlowerAndStopsInAThirdOfASecond) {
    // 4.5 m/s in 0.225 s, 2.0 m/s in 0.25 s.
    for (const SpeedCase& c : {SpeedCase{"walking", false, 4.5f, 14}, SpeedCase{"sneaking", true, 2.0f, 15}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        add_staged_wolf();
        add_sheep(Vec3(0, 0, 1.0f));
        lift();
        InputScript s;
        s.press(0, "move_forward");
        if (c.sneak) s.press(0, "sneak");
        s.release(120, "move_forward");
        play(s);
        steps(c.steps_to_reach - 1);
        EXPECT_LT(wolf->horizontal_speed(), c.speed - 0.01f);
        steps(1);
        EXPECT_NEAR(wolf->horizontal_speed(), c.speed, 0.02f);
        steps(100);
        EXPECT_NEAR(wolf->horizontal_speed(), c.speed, 0.02f);
        EXPECT_EQ(wolf->current_state(), c.sneak ? WolfState::SNEAK : WolfState::WALK);
        EXPECT_EQ(sheep->idle_clip(), "run2");
        if (!c.sneak) {
            steps(20 + 18);   // released at step 120: 4.5 m/s decays at 15 m/s^2
            EXPECT_LT(wolf->horizontal_speed(), 0.01f);
            EXPECT_EQ(sheep->idle_clip(), "stand8");
        }
    }
}

TEST_F(SheepCarry, TheCarryJumpCrouchesThenRisesOnePointThreeMetres) {
    add_staged_wolf();
    add_sheep(Vec3(0, 0, 1.0f));
    lift();
    InputScript s;
    s.press(30, "jump").release(31, "jump").press(45, "jump").release(46, "jump");
    play(s);
    steps(30);
    const float ground = wolf->global_position().y;
    steps(1);
    EXPECT_EQ(dynamic_cast<OriginalSheepCarry&>(*sheep->carry_controller).phase(), CarryPhase::JUMP_START);
    // The crouch: on the spot for the length of the crouch clip.
    const Vec3 crouch = wolf->global_position();
    float peak = ground;
    int crouch_steps = 0;
    while (dynamic_cast<OriginalSheepCarry&>(*sheep->carry_controller).phase() == CarryPhase::JUMP_START && crouch_steps < 60) {
        steps(1);
        ++crouch_steps;
    }
    EXPECT_NEAR(crouch_steps, int(std::ceil(JUMP_START_LENGTH * 60.0f)), 1);
    EXPECT_LT(std::hypot(wolf->global_position().x - crouch.x, wolf->global_position().z - crouch.z), 1e-4f);
    for (int i = 0; i < 60; ++i) {
        steps(1);
        peak = std::max(peak, wolf->global_position().y);
    }
    // Stepped at 1/60 s the rise starts at full speed and overshoots by less than a step's climb.
    EXPECT_GT(peak - ground, OriginalSheepCarry::JUMP_HEIGHT);
    EXPECT_LT(peak - ground, OriginalSheepCarry::JUMP_HEIGHT + 0.1f);
    EXPECT_FALSE(wolf->can_double_jump);
}

TEST_F(SheepCarry, WalkingOffALedgeFallsLandsAndWalksOn) {
    TearDown();
    WolfWorld::SetUp();
    // Forward is -z: the floor ends 3 m ahead, and beyond it the ground lies 1 m lower.
    add_floor(10.0f, -3.0f, 10.0f);
    add_box(Vec3(0, -1.5f, -10.0f), Vec3(10, 0.5f, 7.0f), "Lower");
    add_staged_wolf();
    add_sheep(Vec3(0, 0, 1.0f));
    lift();
    InputScript s;
    s.press(0, "move_forward");
    play(s);
    std::vector<CarryPhase> phases;
    for (int i = 0; i < 150; ++i) {
        steps(1);
        ASSERT_NE(sheep->carry_controller, nullptr) << "step " << i;
        const CarryPhase p = dynamic_cast<OriginalSheepCarry&>(*sheep->carry_controller).phase();
        if (phases.empty() || phases.back() != p) phases.push_back(p);
    }
    EXPECT_EQ(phases, (std::vector<CarryPhase>{CarryPhase::GROUND, CarryPhase::FALL, CarryPhase::LAND, CarryPhase::GROUND}));
    EXPECT_NEAR(wolf->global_position().y, -1.0f, 0.05f);
    EXPECT_EQ(sheep->carried_by(), wolf);
}

TEST_F(SheepCarry, ASheepKnockedIntoTheVoidEndsTheAttemptAfterSevenSecondsWithTheIris) {
    // The floor ends 3 m ahead; beyond it there is nothing.
    TearDown();
    WolfWorld::SetUp();
    add_floor(10.0f, -10.0f, 3.0f);
    add_staged_wolf();
    add_sheep(Vec3(0, 0, 2.0f));
    const Vec3 home = sheep->home;
    int respawns = 0;
    wolf->respawned().connect(wolf, [&] { ++respawns; });
    wolf->respawned().connect(sheep, [this] { sheep->reset_to_home(); });
    // Another owner holds the wolf's movement lock through it all.
    struct Lock {
        bool held;
    };
    for (const Lock lock : {Lock{false}, Lock{true}}) {
        SCOPED_TRACE(lock.held ? "the lock held elsewhere" : "the lock free");
        wolf->set_tutorial_movement_locked(lock.held);
        sheep->set_global_position(Vec3(0, 0, 3.6f));   // over the edge
        int lost_at = -1;
        for (int i = 1; i <= 120 && lost_at < 0; ++i) {
            steps(1);
            if (sheep->dead()) lost_at = i;
        }
        ASSERT_GT(lost_at, 0);
        EXPECT_TRUE(wolf->tutorial_movement_locked());
        const Variant* cause = sheep->get_meta(OriginalSheep::DEATH_CAUSE);
        ASSERT_NE(cause, nullptr);
        EXPECT_EQ(std::get<std::string>(*cause), "fall");
        const int before = respawns;
        steps(int(5.5 * 60));
        EXPECT_FLOAT_EQ(companions->fade, 0.0f);   // the iris is still open
        steps(60);
        EXPECT_GT(companions->fade, 0.4f);         // closing in the last second
        EXPECT_LT(companions->fade, 0.6f);
        EXPECT_EQ(respawns, before);
        steps(40);
        EXPECT_EQ(respawns, before + 1);
        EXPECT_FALSE(sheep->dead());
        EXPECT_LT(glm::length(sheep->global_position() - home), 0.01f);
        EXPECT_EQ(wolf->tutorial_movement_locked(), lock.held);
        steps(90);
    }
}

// Freezing water turns the carrying wolf to ice: the sheep it carried is back home at once.
TEST_F(SheepCarry, ACarryingWolfThatFreezesSendsTheSheepHome) {
    add_staged_wolf();
    add_sheep(Vec3(0, 0, 1.0f));
    const Vec3 home = sheep->home;
    lift();
    // Water over the floor all round, its swim line above the standing wolf.
    auto environment = std::make_unique<woolbane::OriginalLevelEnvironment>();
    environment->water = {water_box(Vec3(-10, -1, -10), Vec3(10, 2, 10), WaterZone::FREEZING)};
    scene->add_child(std::move(environment));
    steps(3);
    ASSERT_EQ(wolf->current_state(), WolfState::FROZEN_FLOAT);
    EXPECT_FALSE(wolf->carried_sheep);
    EXPECT_EQ(sheep->carried_by(), nullptr);
    EXPECT_NEAR(glm::length(sheep->global_position() - home), 0.0f, 0.05f);
}

}  // namespace
}  // namespace wolf_test
