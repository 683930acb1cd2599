// The takeover chain of the wolf's physics step: precedence of the links, release of freed owners,
// re-entrant state changes, the interruption and clips that break the usual timing.
#include <functional>

#include "engine/core/log.h"
#include "contracts/wolf_held_item.h"
#include "contracts/wolf_motion_link.h"
#include "contracts/wolf_motion_mode.h"
#include "wolf_fixture.h"

namespace wolf_test {
namespace {

using woolbane::WolfBody;
using woolbane::WolfHeldItem;
using woolbane::WolfMotionLink;
using woolbane::WolfMotionMode;

// An owner node of the chain that counts what the wolf asked of it.
class FakeLink : public Node, public WolfMotionLink {
public:
    using Node::Node;
    void step_pusher(WolfBody&, double) override { ++steps; }
    void flight_step(double, const Vec2&, bool) override { ++steps; }
    void move_carrier(double) override { ++steps; }
    void step_pull(WolfBody&, double) override { ++steps; }
    void finish_flight() override {
        ++releases;
        if (on_release) on_release();
    }
    void reset_to_home() override { ++releases; }
    void reset_controller() override { ++releases; }
    void return_home() override { ++releases; }
    int steps = 0;
    int releases = 0;
    std::function<void()> on_release;
};

class FakeHeldItem : public Node, public WolfHeldItem {
public:
    FakeHeldItem(int kind, Node* holder_node) : Node("Item"), kind_(kind), holder_(holder_node) {}
    int item_class() const override { return kind_; }
    bool is_active() const override { return active; }
    Node* holder() const override { return holder_; }
    bool step_umbrella(WolfBody&, double) override { ++steps; return true; }
    bool step_player(WolfBody&, double) override { ++steps; return true; }
    void deactivate() override { ++deactivations; }
    bool active = true;
    int steps = 0;
    int deactivations = 0;

private:
    int kind_;
    Node* holder_;
};

class FakeMode : public WolfMotionMode {
public:
    bool step(WolfBody&, double) override { ++steps; return true; }
    bool is_active() const override { return active; }
    void clear() override {
        active = false;
        ++clears;
    }
    void leave(WolfBody&) override {
        active = false;
        ++leaves;
    }
    bool active = true;
    int steps = 0;
    int clears = 0;
    int leaves = 0;
};

// A climb mode that may be on its zone or in its exit jump.
class FakeClimb : public FakeMode {
public:
    bool is_climbing() const override { return active && !exit_jump; }
    bool exit_jump = false;
};

class WolfChain : public WolfWorld {
protected:
    void SetUp() override {
        WolfWorld::SetUp();
        add_floor();
        add_wolf();
        steps(5);
    }
    FakeLink* add_link(const char* name) { return static_cast<FakeLink*>(scene->add_child(std::make_unique<FakeLink>(name))); }
    FakeHeldItem* hold(int kind) {
        auto* item = static_cast<FakeHeldItem*>(scene->add_child(std::make_unique<FakeHeldItem>(kind, wolf)));
        companions->equipped = item;
        return item;
    }
};

TEST_F(WolfChain, EarlierLinksWinOverLaterOnes) {
    // Umbrella before the climb mode.
    {
        FakeHeldItem* umbrella = hold(WolfHeldItem::UMBRELLA);
        auto climb = std::make_unique<FakeMode>();
        FakeMode* climb_ptr = climb.get();
        wolf->climb_motion = std::move(climb);
        steps(1);
        EXPECT_EQ(umbrella->steps, 1);
        EXPECT_EQ(climb_ptr->steps, 0);
        companions->equipped = nullptr;
        steps(1);
        EXPECT_EQ(climb_ptr->steps, 1);
        wolf->climb_motion.reset();
    }
    // A pushed rock before a playing flute.
    {
        FakeHeldItem* flute = hold(WolfHeldItem::FLUTE);
        FakeLink* rock = add_link("Rock");
        wolf->push_target = rock;
        steps(1);
        EXPECT_EQ(rock->steps, 1);
        EXPECT_EQ(flute->steps, 0);
        wolf->push_target.reset();
        steps(1);
        EXPECT_EQ(flute->steps, 1);
        companions->equipped = nullptr;
    }
    // A ridden rocket before a carried sheep.
    {
        FakeLink* rocket = add_link("Rocket");
        FakeLink* sheep = add_link("Sheep");
        wolf->active_rocket = rocket;
        wolf->carried_sheep = sheep;
        steps(1);
        EXPECT_EQ(rocket->steps, 1);
        EXPECT_EQ(sheep->steps, 0);
        wolf->active_rocket.reset();
        steps(1);
        EXPECT_EQ(sheep->steps, 1);
    }
}

TEST_F(WolfChain, AFreedOwnerReleasesTheWolf) {
    FakeLink* rock = add_link("Rock");
    wolf->push_target = rock;
    steps(1);
    ASSERT_EQ(rock->steps, 1);
    const double before = wolf->state_time;
    rock->queue_free();
    steps(2);   // freed at the end of the first frame; the second runs the own step
    EXPECT_FALSE(wolf->push_target);
    EXPECT_GT(wolf->state_time, before);

    // An owner that moves the wolf itself stops the whole step, even the ground measurement.
    FakeLink* band = add_link("Band");
    wolf->elastic_motion_owner = band;
    wolf->ground_distance = -1.0f;
    steps(3);
    EXPECT_EQ(wolf->ground_distance, -1.0f);
    band->queue_free();
    steps(2);
    EXPECT_GE(wolf->ground_distance, 0.0f);
}

TEST_F(WolfChain, RespawnReleasesItsOwnersAndClearsTheDust) {
    FakeLink* catapult = add_link("Catapult");
    FakeLink* crate = add_link("Crate");
    FakeLink* rocket = add_link("Rocket");
    wolf->catapult_motion_owner = catapult;
    wolf->carried_object = crate;
    wolf->active_rocket = rocket;
    wolf->respawn_at_checkpoint();
    EXPECT_EQ(catapult->releases, 1);
    EXPECT_EQ(crate->releases, 1);
    EXPECT_EQ(rocket->releases, 1);
    EXPECT_EQ(companions->dust_clears, 1);
    EXPECT_EQ(wolf->current_state(), WolfState::IDLE);
}

TEST_F(WolfChain, StateChangesSurviveReentrantCalls) {
    // A release asks for FALL while the death is being entered: the death still wins.
    FakeLink* rocket = add_link("Rocket");
    wolf->active_rocket = rocket;
    rocket->on_release = [this] { wolf->set_state(WolfState::FALL); };
    wolf->set_state(WolfState::PIT_FALL);
    EXPECT_EQ(rocket->releases, 1);
    EXPECT_EQ(wolf->current_state(), WolfState::PIT_FALL);
    wolf->active_rocket.reset();
    wolf->respawn_at_checkpoint();
    ASSERT_EQ(wolf->current_state(), WolfState::IDLE);

    // An entry action that changes the state again ends in that state, without looping forever.
    companions->on_dizzy_start = [this] { wolf->set_state(WolfState::IDLE); };
    wolf->set_state(WolfState::RUN_CRASH);
    EXPECT_EQ(wolf->current_state(), WolfState::IDLE);
    EXPECT_EQ(wolf->state_time, 0.0);
    companions->on_dizzy_start = nullptr;

    // Every change asking for yet another one: the nesting stops at its bound with one warning,
    // the outermost request wins, and the next change outside works again.
    int nested = 0;
    companions->on_dizzy_stop = [&] {
        ++nested;
        wolf->set_state(wolf->current_state() == WolfState::WALK ? WolfState::SNEAK : WolfState::WALK);
    };
    {
        LogCapture log;
        wolf->set_state(WolfState::RUN_STOP);
        EXPECT_EQ(nested, TovikController::MAX_NESTED_STATE_CHANGES);
        EXPECT_EQ(log.count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.contains(LogLevel::Warning, "state changes nested too deeply"));
    }
    EXPECT_EQ(wolf->current_state(), WolfState::RUN_STOP);
    companions->on_dizzy_stop = nullptr;
    wolf->set_state(WolfState::IDLE);
    EXPECT_EQ(wolf->current_state(), WolfState::IDLE);

    // A request for the current state changes nothing.
    companions->on_dizzy_start = nullptr;
    wolf->set_state(WolfState::WALK);
    steps(3);
    const double t = wolf->state_time;
    wolf->set_state(WolfState::WALK);
    EXPECT_EQ(wolf->state_time, t);
}

TEST_F(WolfChain, InterruptionKeepsAnOpenUmbrellaAndACarriedSheep) {
    struct Case {
        int kind;
        int deactivations;
    };
    for (const Case c : {Case{WolfHeldItem::UMBRELLA, 0}, Case{WolfHeldItem::FAN, 1}, Case{WolfHeldItem::FLUTE, 1}}) {
        SCOPED_TRACE(c.kind);
        FakeHeldItem* item = hold(c.kind);
        FakeLink* sheep = add_link("Sheep");
        wolf->carried_sheep = sheep;
        wolf->velocity = Vec3(3, 1, 0);
        wolf->jump_origin_y = 2.0f;
        wolf->set_state(WolfState::WALK);
        wolf->interrupt_actions();
        EXPECT_EQ(item->deactivations, c.deactivations);
        EXPECT_EQ(wolf->carried_sheep.get(), sheep);
        EXPECT_EQ(sheep->releases, 0);
        EXPECT_EQ(wolf->current_state(), WolfState::IDLE);
        EXPECT_EQ(wolf->velocity, Vec3(0.0f));
        EXPECT_FALSE(wolf->jump_origin_y.has_value());
        EXPECT_EQ(wolf->current_clip(), "idle");
        wolf->carried_sheep.reset();
        companions->equipped = nullptr;
    }
}

// The interruption leaves rock cover the way the player would (its re-entry delay, the stop), where
// a mere state change only clears it.
TEST_F(WolfChain, InterruptionLeavesRockCoverAndStateChangesClearIt) {
    auto cover = std::make_unique<FakeMode>();
    FakeMode* mode = cover.get();
    wolf->rock_cover = std::move(cover);
    wolf->interrupt_actions();
    EXPECT_EQ(mode->leaves, 1);
    EXPECT_EQ(mode->clears, 0);
    mode->active = true;
    wolf->set_state(WolfState::WALK);
    EXPECT_EQ(mode->leaves, 1);
    EXPECT_EQ(mode->clears, 1);
    wolf->rock_cover.reset();
}

TEST_F(WolfChain, LocksRefuseTheViewAndHoldTheWolf) {
    wolf->mouse_captured = true;
    input().set_mouse_mode(MouseMode::Captured);
    SpringArm* pivot = wolf->camera_pivot();
    ASSERT_NE(pivot, nullptr);
    InputScript s;
    s.event(0, InputEventMouseMotion(Vec2(100, 0)));
    play(s);
    steps(1);
    // 0.003 rad per mouse unit, to the left for a motion to the right.
    EXPECT_NEAR(pivot->rotation().y, -0.3f, 1e-4);

    for (int pitch_units : {-100000, 100000}) {
        InputScript p;
        p.event(0, InputEventMouseMotion(Vec2(0, float(pitch_units))));
        play(p);
        steps(1);
        EXPECT_NEAR(pivot->rotation().x, pitch_units < 0 ? 65.0f * PI / 180 : -75.0f * PI / 180, 1e-4);
    }

    wolf->set_inventory_controls_locked(true);
    const Vec3 before = pivot->rotation();
    InputScript again;
    again.event(0, InputEventMouseMotion(Vec2(100, 50)));
    play(again);
    steps(1);
    EXPECT_EQ(pivot->rotation(), before);
    wolf->set_inventory_controls_locked(false);

    // The tutorial lock keeps the wolf in place however the input moves.
    wolf->set_tutorial_movement_locked(true);
    const Vec3 at = wolf->global_position();
    InputScript walk;
    walk.press(0, "move_forward");
    play(walk);
    steps(30);
    EXPECT_NEAR(glm::length(wolf->global_position() - at), 0.0f, 1e-3);
    EXPECT_FALSE(wolf->can_use_inventory());
}

TEST_F(WolfChain, ClipsOfNoLengthNeitherHangNorStall) {
    // A wolf whose idle, run start and variation clips all have no length.
    TearDown();
    tree.set_current_scene(std::make_unique<Node3D>("Level"));
    scene = static_cast<Node3D*>(tree.current_scene());
    add_floor();
    auto library = std::make_shared<ClipLibrary>();
    for (const char* name : {"idle", "idle_stand1", "idle_stand2", "idle_stand3", "idle_stand5", "run_start", "walk"}) {
        Clip c;
        c.name = name;
        library->add_clip(std::move(c));
    }
    add_wolf(Vec3(0, 0.01f, 0), library);
    steps(240);   // the idle variations move on without dividing by zero
    EXPECT_EQ(wolf->current_state(), WolfState::IDLE);
    EXPECT_TRUE(std::isfinite(wolf->original_idle.elapsed));

    InputScript s;
    s.press(0, "move_forward").press(0, "run").release(1, "run");
    play(s);
    steps(1);
    EXPECT_EQ(wolf->current_state(), WolfState::RUN_START);
    steps(1);
    EXPECT_EQ(wolf->current_state(), WolfState::RUN);
}

TEST_F(WolfChain, LeavingTheClimbClearsItButItsExitJumpSurvivesAllButDeath) {
    struct Case {
        const char* name;
        bool exit_jump;
        WolfState next;
        bool cleared;
    };
    const Case cases[] = {
        {"climbing, then jumping off", false, WolfState::JUMP, true},
        {"climbing, still climbing", false, WolfState::CLIMB, false},
        {"exit jump rises", true, WolfState::JUMP, false},
        {"exit jump falls", true, WolfState::FALL, false},
        {"exit jump into the void", true, WolfState::PIT_FALL, true},
        {"climbing into a blast", false, WolfState::BLAST_DEATH, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto climb = std::make_unique<FakeClimb>();
        FakeClimb* mode = climb.get();
        mode->exit_jump = c.exit_jump;
        wolf->climb_motion = std::move(climb);
        mode->active = false;
        wolf->set_state(WolfState::WALK);
        mode->active = true;
        // Items may be used on the zone itself, not in the exit jump.
        EXPECT_EQ(wolf->can_use_item(), !c.exit_jump);
        wolf->set_state(c.next);
        EXPECT_EQ(mode->active, !c.cleared);
        wolf->climb_motion.reset();
        wolf->respawn_at_checkpoint();
        steps(70);   // past any fade-in
    }
}

}  // namespace
}  // namespace wolf_test
