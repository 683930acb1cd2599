// Pressure buttons and the falling gate with the real wolf: what presses a plate and what does not,
// the disabled and the non-luring modes, a button without a usable record, and a gate on two buttons
// that opens while either is held, latches, and drops and regains its collision as it starts moving.
#include <functional>

#include "contracts/ice_cube.h"
#include "contracts/sheep_contract.h"
#include "engine/physics/character_body.h"
#include "mechanics/original_falling_gate.h"
#include "mechanics/original_mobile_platform.h"
#include "mechanics/original_pressure_button.h"
#include "mechanics/original_wooden_lift.h"
#include "seesaw_fixture.h"

namespace wolf_test {
namespace {

using woolbane::OriginalFallingGate;
using woolbane::OriginalMobilePlatform;
using woolbane::OriginalPressureButton;
using woolbane::OriginalWoodenLift;

// A body standing on a plate: a sheep (alive or dead, carried or free), an ice cube, a rock by its
// class, or anything else.
class FakeBody : public engine::CharacterBody, public woolbane::SheepContract {
public:
    FakeBody(const char* type, bool sheep) : engine::CharacterBody("Body"), type_(type), sheep_(sheep) {
        add_shape(Shape::box(Vec3(0.1f)));
    }
    const char* type_name() const override { return type_; }
    void reset_to_home() override {}
    engine::Node* carried_by() const override { return carrier; }
    bool dead() const override { return is_dead; }
    Vec3 goal_position() const override { return global_position(); }
    void set_respawn_position(std::optional<Vec3>) override {}
    void stop_voice() override {}
    // Not owned. Any node set here makes carried_by() answer non-null, which is enough for the
    // plate to ignore the sheep.
    engine::Node* carrier = nullptr;
    bool is_dead = false;

private:
    const char* type_;
    bool sheep_;
};
// Only sheep answer as sheep.
class FakeSheep : public FakeBody {
public:
    FakeSheep() : FakeBody("OriginalSheep", true) {}
};
// Implements neither SheepContract nor IceCube, so what sets one case apart from another is its
// type name and its metadata. The rocks press with an original_class of Rock or SmallRock, while
// the bare name OriginalSlidingIce does nothing.
class FakeThing : public engine::CharacterBody {
public:
    explicit FakeThing(const char* type) : engine::CharacterBody("Thing"), type_(type) { add_shape(Shape::box(Vec3(0.1f))); }
    const char* type_name() const override { return type_; }

private:
    const char* type_;
};

// An ice cube as the plate sees it: a body with an underside.
class FakeIce : public engine::CharacterBody, public woolbane::IceCube {
public:
    FakeIce() : engine::CharacterBody("Ice") { add_shape(Shape::box(Vec3(0.1f))); }
    // A cube placed at y = 0.2 answers 0.1, which lies within the height of the press box, 0 to
    // 0.4.
    float bottom() const override { return global_position().y - 0.1f; }
};

// What a button sends to a receiver, step by step.
class FakeReceiver : public Node3D, public woolbane::SwitchReceiver {
public:
    // The meta key is the one that the gate, lift and platform builders set as well, so a button
    // finds this node by its target number alone.
    explicit FakeReceiver(int64_t res) : Node3D("Receiver") { set_meta("original_resource", res); }
    // Repeated values are kept too, in the order they arrive, so a test can count the sends of
    // each step and read the latest one.
    void set_switch(engine::Node& sender, bool on) override { calls.emplace_back(&sender, on); }
    std::vector<std::pair<engine::Node*, bool>> calls;
};

// The default target 90 matches the number of the gate from add_gate, so a default button and a
// default gate are connected without further setup.
json button_record(int64_t mode = 0, json targets = json::array({90})) {
    return {{"res", 24},
            {"boxes", json::array({raw_box(Vec3(-0.5f, 0, -0.5f), Vec3(0.5f, 0.4f, 0.5f))})},
            {"props", {{"0x8", mode}}},
            {"targets", std::move(targets)}};
}
// `latch` goes under 0xc. With 1 the gate stays open after its senders have gone off, with 0 it
// closes again.
json gate_record(int latch = 0) {
    return {{"class_name", "FallingGate"}, {"res", 90}, {"position", {0, 0, 0}},
            {"boxes", json::array({raw_box(Vec3(-1, 0, -0.2f), Vec3(1, 2, 0.2f))})},
            {"props", {{"0xc", latch}}}};
}

// The floor is laid for every test, but the wolf is not: a test that wants it calls add_wolf
// itself, so elsewhere only the bodies a test adds can stand on a plate.
class Buttons : public WolfWorld {
protected:
    void SetUp() override {
        WolfWorld::SetUp();
        add_floor();
    }
    // Runs one step of its own, in which the button already sends to its targets. Tests that count
    // calls therefore clear the receiver after this, and a platform that is a target may have
    // moved by the time it returns.
    OriginalPressureButton* add_button(Vec3 at, const json& record) {
        auto made = std::make_unique<OriginalPressureButton>();
        made->apply_settings({{"definition", record}});
        auto* button = static_cast<OriginalPressureButton*>(scene->add_child(std::move(made)));
        button->set_global_position(at);
        steps(1);   // settled on the floor before anything stands on it
        return button;
    }
    // Runs no step, unlike add_button, so the caller has to step before it reads what the gate
    // does in a frame.
    OriginalFallingGate* add_gate(Vec3 at, const json& record) {
        auto made = std::make_unique<OriginalFallingGate>();
        made->apply_settings({{"definition", record}});
        made->set_meta("original_resource", int64_t(90));
        auto* gate = static_cast<OriginalFallingGate*>(scene->add_child(std::move(made)));
        gate->set_global_position(at);
        return gate;
    }
    // A lift homed 0.5 m up, raised to 1.5 m at 0.6 m/s.
    OriginalWoodenLift* add_lift(Vec3 at, int64_t res = 91) {
        auto made = std::make_unique<OriginalWoodenLift>();
        // The record's z runs opposite to the scene's, hence -at.z for the same place. The height
        // of `at` is ignored: home is at 0.5. The 150 under 0xc is read as a raised height of 1.5,
        // and the 2 under 0x10 as a speed of 0.6.
        made->apply_settings({{"definition",
                               {{"res", res}, {"pos", {at.x, 0.5, -at.z}},
                                {"props", {{"0xc", 150}, {"0x10", 2}}},
                                {"boxes", json::array({raw_box(Vec3(-1, -0.1f, -1), Vec3(1, 0, 1))})}}}});
        made->set_meta("original_resource", res);
        auto* lift = static_cast<OriginalWoodenLift*>(scene->add_child(std::move(made)));
        lift->set_global_position(Vec3(at.x, 0.5f, at.z));
        return lift;
    }
    // A platform on a path from (0, 1, 5) to (4, 1, 5) at 2 m/s, its top 0.2 m above its origin.
    OriginalMobilePlatform* add_platform(int64_t res = 93) {
        auto made = std::make_unique<OriginalMobilePlatform>();
        // The pace is switch_speed times speed_ratio, 4 × 0.5 = 2 m/s, or 1/30 m a step. The two
        // trajectory points are 4 m apart, which gives the platform its length.
        made->apply_settings({{"definition",
                               {{"res", res},
                                {"boxes", json::array({raw_box(Vec3(-1, 0, -1), Vec3(1, 0.2f, 1))})},
                                {"trajectory", json::array({raw(Vec3(0, 1, 5)), raw(Vec3(4, 1, 5))})},
                                {"switch_speed", 4}, {"speed_ratio", 0.5}}}});
        made->set_meta("original_resource", res);
        auto* platform = static_cast<OriginalMobilePlatform*>(scene->add_child(std::move(made)));
        // This place is well off the path, so a platform found later at (0, 1, 5) must have gone
        // to its first point by itself.
        platform->set_global_position(Vec3(20, 3, 0));   // the builder's place, left at the first point
        return platform;
    }
    // The scene owns the body, and the pointer returned is good only until the body is freed. The
    // extra arguments go to the constructor, such as the type name of a FakeThing.
    template <typename T, typename... A>
    T* add_body(Vec3 at, A&&... args) {
        auto* body = static_cast<T*>(scene->add_child(std::make_unique<T>(std::forward<A>(args)...)));
        body->set_global_position(at);
        return body;
    }
};

TEST_F(Buttons, WhatPressesThePlate) {
    struct Case {
        const char* what;
        // A factory and not a finished body, so each body comes into the scene only in its own
        // case, on the plate built for it.
        std::function<engine::Node*(Vec3)> make;
        bool presses;
    };
    const Case cases[] = {
        {"a live free sheep", [this](Vec3 at) { return add_body<FakeSheep>(at); }, true},
        {"a dead sheep", [this](Vec3 at) { auto* s = add_body<FakeSheep>(at); s->is_dead = true; return s; }, false},
        {"a carried sheep", [this](Vec3 at) { auto* s = add_body<FakeSheep>(at); s->carrier = scene; return s; }, false},
        {"an ice cube", [this](Vec3 at) { return add_body<FakeIce>(at); }, true},
        {"a body only named like the ice", [this](Vec3 at) { return add_body<FakeThing>(at, "OriginalSlidingIce"); }, false},
        {"a rock", [this](Vec3 at) { auto* r = add_body<FakeThing>(at, "OriginalRock"); r->set_meta("original_class", std::string("Rock")); return r; }, true},
        {"a small rock", [this](Vec3 at) { auto* r = add_body<FakeThing>(at, "OriginalSmallRock"); r->set_meta("original_class", std::string("SmallRock")); return r; }, true},
        {"an item lying there", [this](Vec3 at) { return add_body<FakeThing>(at, "OriginalWorldItem"); }, false},
        {"a box of the level", [this](Vec3 at) { return add_box(at, Vec3(0.1f)); }, false},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        // Buttons of earlier cases stay in the scene. The 5 m between plates 1 m wide keeps a body
        // from touching more than its own.
        x += 5.0f;
        OriginalPressureButton* button = add_button(Vec3(x, 0, 0), button_record());
        engine::Node* body = c.make(Vec3(x, 0.2f, 0));
        steps(2);
        EXPECT_EQ(button->pressed, c.presses) << c.what;
        EXPECT_EQ(button->occupants.size(), c.presses ? 1u : 0u) << c.what;
        body->queue_free();
        steps(2);   // freed at the end of the first frame
        EXPECT_FALSE(button->pressed) << c.what << " left";
    }
}

TEST_F(Buttons, AFifthBodyChangesNothing) {
    OriginalPressureButton* button = add_button(Vec3(0), button_record());
    // The five stand at x = -0.4, -0.2, 0, 0.2 and 0.4, all within the press box, so only the
    // limit of four occupants can keep one out.
    for (int i = 0; i < 5; ++i) add_body<FakeSheep>(Vec3(-0.4f + 0.2f * float(i), 0.2f, 0));
    steps(2);
    EXPECT_TRUE(button->pressed);
    EXPECT_EQ(button->occupants.size(), 4u);
}

TEST_F(Buttons, TheRealWolfOnTheButtonOpensTheGateAndSteppingOffClosesIt) {
    add_wolf(Vec3(-4, 0.01f, 0));
    OriginalPressureButton* button = add_button(Vec3(0), button_record());
    OriginalFallingGate* gate = add_gate(Vec3(0, 0, -6), gate_record());
    steps(3);
    ASSERT_FALSE(button->pressed);
    EXPECT_FALSE(gate->opened);
    EXPECT_FALSE(gate->collision_disabled());
    EXPECT_EQ(button->scent_strength(), 6.0f);
    EXPECT_EQ(button->attractor_kind(), woolbane::SheepAttractor::Kind::PRESSURE_BUTTON);

    // The wolf is set down on the plate without walking, so the two steps that follow are all the
    // button and the gate get to react.
    wolf->set_global_position(Vec3(0, 0.01f, 0));
    steps(2);
    EXPECT_TRUE(button->pressed);
    ASSERT_FALSE(button->occupants.empty());
    EXPECT_EQ(button->occupants[0].get(), wolf);
    EXPECT_TRUE(gate->opened);
    EXPECT_TRUE(gate->collision_disabled());
    // The opened flag and the collision have changed by now, at the start of the gate's move. The
    // clip and the visibility are read two steps later, and the closing below is checked in the
    // same order.
    steps(2);
    EXPECT_EQ(gate->clip, OriginalFallingGate::OPEN);
    EXPECT_FALSE(gate->visible());

    wolf->set_global_position(Vec3(4, 0.01f, 0));
    steps(2);
    EXPECT_FALSE(button->pressed);
    EXPECT_FALSE(gate->opened);
    EXPECT_FALSE(gate->collision_disabled());
    steps(2);
    EXPECT_EQ(gate->clip, OriginalFallingGate::CLOSED);
    EXPECT_TRUE(gate->visible());
}

TEST_F(Buttons, ADisabledButtonHidesNeverPressesLuresNothingAndStillSendsOff) {
    struct Case {
        int64_t mode;
        bool shown, pressed;
        float strength;
    };
    // Mode 12 takes away the visible plate, the press and the scent together. Mode 14 takes away
    // only the scent: a sheep standing there still presses it.
    const Case cases[] = {{0, true, true, 6.0f}, {12, false, false, 0.0f}, {14, true, true, 0.0f}};
    float x = 0.0f;
    for (const Case& c : cases) {
        x += 5.0f;
        // Each case has a receiver number of its own, 95, 100 and 105. The earlier buttons stay
        // and keep sending, and with a shared number their calls would be counted here too.
        auto* receiver = static_cast<FakeReceiver*>(scene->add_child(std::make_unique<FakeReceiver>(int64_t(90 + x))));
        // The same target is listed twice on purpose: the button sends once per entry, so three
        // steps give 3 × 2 = 6 calls.
        OriginalPressureButton* button = add_button(Vec3(x, 0, 0), button_record(c.mode, json::array({90 + int(x), 90 + int(x)})));
        add_body<FakeSheep>(Vec3(x, 0.2f, 0));
        // Drops what the button sent during the step inside add_button, before the sheep was
        // there.
        receiver->calls.clear();
        steps(3);
        EXPECT_EQ(button->visible(), c.shown) << c.mode;
        EXPECT_EQ(button->pressed, c.pressed) << c.mode;
        EXPECT_EQ(button->scent_strength(), c.strength) << c.mode;
        // Every step, once per listing of the receiver's resource.
        ASSERT_EQ(receiver->calls.size(), 6u) << c.mode;
        for (const auto& [sender, on] : receiver->calls) EXPECT_EQ(sender, button);
        EXPECT_EQ(receiver->calls.back().second, c.pressed) << c.mode;
    }
}

TEST_F(Buttons, AButtonWithoutARecordOrAPressBoxIsNeverPressedAndStillSendsOff) {
    auto* receiver = static_cast<FakeReceiver*>(scene->add_child(std::make_unique<FakeReceiver>(90)));
    json boxless = button_record();
    boxless["boxes"] = json::array();
    OriginalPressureButton* without_box = add_button(Vec3(0), boxless);
    // An empty record names no targets either, so this button has nobody to send to.
    OriginalPressureButton* without_record = add_button(Vec3(3, 0, 0), json::object());
    add_body<FakeSheep>(Vec3(0, 0.2f, 0));
    add_body<FakeSheep>(Vec3(3, 0.2f, 0));
    receiver->calls.clear();
    steps(2);
    EXPECT_FALSE(without_box->pressed);
    EXPECT_FALSE(without_record->pressed);
    // Two steps with one listed target give two calls, both from the button without a box.
    ASSERT_EQ(receiver->calls.size(), 2u);
    for (const auto& [sender, on] : receiver->calls) {
        EXPECT_EQ(sender, without_box);
        EXPECT_FALSE(on);
    }
}

TEST_F(Buttons, AGateOnTwoButtonsOpensWhileEitherIsHeldAndLatchesWhenItsRecordSaysSo) {
    // Plain nodes are enough as senders, because a gate tells its switches apart by which node
    // sent them.
    Node3D a("A"), b("B");
    struct Step {
        Node3D* sender;
        bool on;
        bool open, latched_open;   // without and with the latch
    };
    // With both on, releasing a changes nothing, as b still holds the gates. Releasing b then
    // closes the plain gate, while the latched one stays open from its first opening. The last
    // entry opens the plain gate again.
    const Step script[] = {
        {&a, false, false, false}, {&a, true, true, true},   {&b, true, true, true},
        {&a, false, true, true},   {&b, false, false, true}, {&b, true, true, true},
    };
    OriginalFallingGate* plain = add_gate(Vec3(0, 0, -6), gate_record(0));
    OriginalFallingGate* latching = add_gate(Vec3(5, 0, -6), gate_record(1));
    steps(1);
    // Both gates hear the same calls, so any difference between them comes from the latch in their
    // records.
    for (const Step& s : script) {
        plain->set_switch(*s.sender, s.on);
        latching->set_switch(*s.sender, s.on);
        EXPECT_EQ(plain->opened, s.open);
        EXPECT_EQ(latching->opened, s.latched_open);
        steps(1);
        // The collision follows the moment the gate starts moving.
        EXPECT_EQ(plain->collision_disabled(), s.open);
    }
    EXPECT_TRUE(latching->latched);
    // The checkpoint restore clears the latch and closes it at once.
    latching->restore_state(false, false);
    // The last thing this gate heard from b was on, yet it stays closed through this step: the
    // restore is not undone by a switch sent before it.
    steps(1);
    EXPECT_FALSE(latching->opened);
    EXPECT_EQ(latching->clip, OriginalFallingGate::CLOSED);
    EXPECT_FALSE(latching->collision_disabled());
    EXPECT_TRUE(latching->visible());
}

TEST_F(Buttons, TheLiftRisesToItsRaisedHeightAtItsSpeedWhileEitherButtonIsOnAndSinksHomeAfter) {
    Node3D a("A"), b("B");
    OriginalWoodenLift* lift = add_lift(Vec3(10, 0, 0));
    steps(1);
    EXPECT_FLOAT_EQ(lift->raised_height, 1.5f);
    EXPECT_FLOAT_EQ(lift->speed, 0.6f);
    lift->set_switch(a, true);
    lift->set_switch(b, false);
    // One second at 0.6 m/s lifts it from 0.5 to 1.1. One button on is enough, although the other
    // has sent off.
    steps(60);
    EXPECT_NEAR(lift->global_position().y, 1.1f, 1e-3f);
    EXPECT_TRUE(lift->moving);
    // The 0.4 m left take 40 of these 60 steps. The lift stops exactly at 1.5 and does not
    // overshoot, hence the tighter tolerance.
    steps(60);
    EXPECT_NEAR(lift->global_position().y, 1.5f, 1e-5f);
    EXPECT_FALSE(lift->moving);
    // One of two still on holds it up; both off bring it home.
    lift->set_switch(b, true);
    lift->set_switch(a, false);
    steps(30);
    EXPECT_NEAR(lift->global_position().y, 1.5f, 1e-5f);
    lift->set_switch(b, false);
    steps(30);
    EXPECT_NEAR(lift->global_position().y, 1.2f, 1e-3f);
    // After sinking 0.3 m it has 0.7 m to go, and 90 steps would cover 0.9 m, so this also checks
    // that it stops at home.
    steps(90);
    EXPECT_NEAR(lift->global_position().y, 0.5f, 1e-5f);
}

TEST_F(Buttons, ALiftBeforeItsButtonInTheTreeMovesAStepLaterThanOneAfterIt) {
    OriginalWoodenLift* before = add_lift(Vec3(10, 0, 0), 91);
    // Nodes take their turns in tree order. When this button sends, the lift added after it has
    // its turn still to come and moves 0.6 / 60 = 0.01 m in the same step. The one added before
    // has had its turn and starts a step later, so it stays 0.01 m behind.
    OriginalPressureButton* button = add_button(Vec3(0), button_record(0, json::array({91, 92})));
    OriginalWoodenLift* after = add_lift(Vec3(-10, 0, 0), 92);
    steps(2);
    EXPECT_NEAR(before->global_position().y, 0.5f, 1e-6f);
    add_body<FakeSheep>(Vec3(0, 0.2f, 0));
    steps(1);
    ASSERT_TRUE(button->pressed);
    EXPECT_NEAR(after->global_position().y, 0.51f, 1e-4f);
    EXPECT_NEAR(before->global_position().y, 0.5f, 1e-6f);
    steps(1);
    EXPECT_NEAR(after->global_position().y - before->global_position().y, 0.01f, 1e-4f);
}

TEST_F(Buttons, ALiftWithoutAUsableRecordStaysWhereItWasBuilt) {
    Node3D a("A");
    auto made = std::make_unique<OriginalWoodenLift>();
    // The height under 0xc is a word where add_lift gives a number. With this record the lift
    // ignores the switch and keeps the y of 2 set below, instead of going to the record's home at
    // 0.5.
    made->apply_settings({{"definition", {{"res", 91}, {"pos", {0, 0.5, 0}}, {"props", {{"0xc", "high"}, {"0x10", 2}}}}}});
    auto* lift = static_cast<OriginalWoodenLift*>(scene->add_child(std::move(made)));
    lift->set_global_position(Vec3(10, 2, 0));
    lift->set_switch(a, true);
    steps(30);
    EXPECT_FALSE(lift->usable);
    EXPECT_FLOAT_EQ(lift->global_position().y, 2.0f);
}

TEST_F(Buttons, TheMobilePlatformWaitsForItsFirstSwitchThenRunsToTheEndAndTurnsAtOnce) {
    Node3D a("A");
    OriginalMobilePlatform* platform = add_platform();
    // Without any switch the platform still goes to the first point of its path, but no further
    // along it.
    steps(30);
    EXPECT_TRUE(platform->initialized);
    EXPECT_FLOAT_EQ(platform->length, 4.0f);
    EXPECT_EQ(platform->global_position(), Vec3(0, 1, 5));
    EXPECT_FLOAT_EQ(platform->surface_height(Vec3(0)), 1.2f);
    platform->set_switch(a, true);
    steps(30);
    EXPECT_NEAR(platform->distance, 1.0f, 1e-4f);
    // Released half way it turns back at the same speed; pressed again it turns at once.
    platform->set_switch(a, false);
    // Fifteen steps at 1/30 m each take it from 1.0 back to 0.5. There is no slowing down or
    // speeding up around the turn, so the distances here are plain products of steps and pace.
    steps(15);
    EXPECT_NEAR(platform->distance, 0.5f, 1e-4f);
    platform->set_switch(a, true);
    steps(1);
    EXPECT_NEAR(platform->distance, 0.5f + 2.0f / 60.0f, 1e-4f);
    // These steps would cover about 6.7 m and less than 3.5 m are left, so the platform has to
    // stop at the end point.
    steps(200);
    EXPECT_NEAR(platform->global_position().x, 4.0f, 1e-5f);
    EXPECT_FALSE(platform->moving);
}

TEST_F(Buttons, ARestoredPlatformRunsBackOnTheFirstStepItsButtonSendsAndOneNoButtonTargetsStays) {
    OriginalMobilePlatform* driven = add_platform(93);
    OriginalMobilePlatform* alone = add_platform(94);
    steps(2);
    driven->set_distance(driven->length);
    alone->set_distance(alone->length);
    // Neither platform has heard a switch yet, so both hold the distance they were given.
    steps(5);
    EXPECT_NEAR(driven->distance, 4.0f, 1e-6f);
    // Its button, placed after it in the tree, still drives it in the same step.
    add_button(Vec3(0), button_record(0, json::array({93})));
    // The step inside add_button was enough. The button is not pressed and sends off, which sends
    // the platform back towards its start.
    EXPECT_LT(driven->distance, 4.0f);
    steps(30);
    EXPECT_NEAR(alone->distance, 4.0f, 1e-6f);
    // With the step inside add_button it has run 31 steps, about 1.03 m, which leaves it near
    // 2.97. Thirty steps alone would only bring it to 3.0.
    EXPECT_LT(driven->distance, 3.0f);
}

}  // namespace
}  // namespace wolf_test
