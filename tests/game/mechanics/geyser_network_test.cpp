// The geyser network with the real wolf and real pushable rocks in a flat world: the jet's speed
// table and the wolf's emergence ramp, records dropped for their faults, the wolf walked into an open
// entry and shot up its output, a rock that hovers, corks that silence an output at once and hold
// after the rock has gone, the cooldown, the whirlpool's phases and the frozen river, respawns and
// deaths inside, and the scene freed while the network holds the wolf.
#include <cmath>

#include "contracts/frozen_river_contract.h"
#include "engine/core/log.h"
#include "items/game_item.h"
#include "mechanics/geyser_jet_rules.h"
#include "mechanics/original_geyser_network.h"
#include "mechanics/original_pushable_rock.h"
#include "models/original_cinematic_actor.h"
#include "seesaw_fixture.h"

namespace wolf_test {
namespace {

using woolbane::GeyserJetRules;
using woolbane::GeyserSite;
using woolbane::OriginalGeyserNetwork;
using woolbane::OriginalPushableRock;

// These are the `res` numbers that tie the data together: an entry names its output by `res`, and
// each record finds its model as the node "Geyser_" plus that number, so `add_model` and the
// record builders must be given the same one.
constexpr int ENTRY = 2, OUTPUT = 3, POOL = 5, POOL_OUTPUT = 6;

// A box of the data from its world corners.
json box(Vec3 lower, Vec3 upper) { return raw_box(lower, upper); }
json line(Vec3 a, Vec3 b) { return json::array({raw(a), raw(b)}); }

// Both trajectories get the same line, so a difference in height between the wolf and another
// actor comes from the speed table alone. `box_height` decides how a ride ends: with a 10 m line,
// a box of 12 holds the actor until the output stops, while a box of 5 lets it out of the top
// halfway up the line.
json output_record(int res, Vec3 base, float height, bool always, float box_height) {
    const Vec3 top = base + Vec3(0, height, 0);
    return {{"class_name", "Geyser"},
            {"res", res},
            {"class_id", 73},
            {"always", always},
            {"detect", json::array({box(base - Vec3(1, 1, 1), base + Vec3(1, box_height, 1))})},
            {"trajectory", line(base, top)},
            {"wolf_trajectory", line(base, top)}};
}
// The detect box reaches 1 m to each side of `at`, so an entry at z = -3 takes what comes between
// z = -4 and -2. Tests that want it open at once pass 0 for `idle`.
json entry_record(int res, Vec3 at, int output, double idle, double active, double cork = 1.0, double transit = 1.0) {
    return {{"class_name", "Geyser"}, {"res", res}, {"class_id", 72}, {"output", output},
            {"detect", json::array({box(at - Vec3(1, 1, 1), at + Vec3(1, 2, 1))})},
            {"idle_seconds", idle}, {"active_seconds", active}, {"cork_seconds", cork}, {"transit_seconds", transit}};
}

// "geyser_out" grows the wolf back: joint_01's scale reaches 0.5 at 0.6 s.
std::shared_ptr<const ClipLibrary> geyser_clips() {
    // The shared clips are copied first, since this library gains a clip of its own below.
    // "geyser_in" lasts 0.5 s, which is where the 30 steps of being drawn in come from.
    auto library = std::make_shared<ClipLibrary>(*test_clips(0.3f, {{"geyser_in", 0.5f}}));
    Clip out;
    out.name = "geyser_out";
    out.duration = 1.0f;
    JointTrack track;
    track.joint = "joint_01";
    track.scale.times = {0.0f, 0.3f, 0.6f, 0.9f};
    // The key at 0.3 s already has two axes at 0.6 and a mean of 0.53, but its x is still 0.4.
    // Only at 0.6 s are all three axes at 0.5 or more, so a rule that read the largest axis or the
    // mean would give too short a delay.
    track.scale.values = {Vec3(0.1f), Vec3(0.4f, 0.6f, 0.6f), Vec3(0.5f, 0.7f, 0.5f), Vec3(1.0f)};
    out.tracks.push_back(track);
    library->add_clip(std::move(out));
    return library;
}

// A river that holds no water and accepts nobody, so that ownership is the one answer that can
// change what the network does. The test hands the network no pointer to it; the contract's group
// is the only tie.
class FakeRiver : public Node, public woolbane::FrozenRiverContract {
public:
    FakeRiver() : Node("River") { add_to_group(GROUP); }
    bool contains(const Vec3&) const override { return false; }
    bool register_actor(Node&) override { return false; }
    bool owns(const Node& actor) const override { return &actor == owned; }
    // Compared by address and not owned; while it is null, `owns` is false for every actor.
    const Node* owned = nullptr;
};

// The scene for the network tests: a flat floor with the real wolf at the origin, to which each
// test adds models and then a network. The models must come first, because the network matches
// records to models while it is being added, before any step runs. The scene owns all that is
// added; the fixture keeps plain pointers.
class Geysers : public WolfWorld {
protected:
    void SetUp() override {
        WolfWorld::SetUp();
        add_floor();
        add_wolf(Vec3(0, 0.01f, 0), geyser_clips());
        // Lets the wolf settle from 0.01 m up before a network exists, so no step counted later
        // includes its landing.
        steps(5);
    }
    Node3D* add_model(int res, Vec3 at) {
        auto* model = scene->add_new_child<Node3D>("Geyser_" + std::to_string(res));
        model->set_global_position(at);
        return model;
    }
    // A second call leaves the first network running in the scene but points `network`, and with
    // it `site`, at the new one. A test that needs both must save the first pointer.
    OriginalGeyserNetwork* add_network(json records) {
        auto made = std::make_unique<OriginalGeyserNetwork>();
        // The name given here is the prefix of the warnings about faulty records, as in
        // "geysers.json: [1].trajectory".
        made->set_data(std::move(records), "geysers.json");
        network = static_cast<OriginalGeyserNetwork*>(scene->add_child(std::move(made)));
        return network;
    }
    OriginalPushableRock* add_rock(Vec3 at) {
        auto made = std::make_unique<OriginalPushableRock>();
        // A cube of 1 m centred on its origin, so a rock placed at y = 0.5 rests on the floor.
        made->apply_settings({{"definition", {{"res", 41}, {"box", raw_box(Vec3(-0.5f), Vec3(0.5f))}, {"props", {{"0x4", 1}}}}}});
        auto* rock = static_cast<OriginalPushableRock*>(scene->add_child(std::move(made)));
        rock->set_global_position(at);
        return rock;
    }
    // Returns a reference into the network's own list, so tests read live state after each step.
    // It throws for an unknown `res` because there is no site to refer to, and that ends the test.
    GeyserSite& site(int res) {
        for (GeyserSite& s : network->sites)
            if (s.record.res == res) return s;
        throw std::runtime_error("no site");
    }
    // Steps until `done` holds (at most `limit` steps); the steps taken, or -1.
    template <typename Done>
    int steps_until_true(Done done, int limit) {
        // The condition is first tested after a step, so one that already holds gives 1, not 0.
        // Callers that check for more than 0 therefore fail only when the limit runs out.
        for (int i = 1; i <= limit; ++i) {
            steps(1);
            if (done()) return i;
        }
        return -1;
    }
    OriginalGeyserNetwork* network = nullptr;
};

TEST(GeyserJet, TheJetTableOnTenMetreLines) {
    const Vec3 a(0, 0, 0), b(0, 10, 0);
    EXPECT_EQ(GeyserJetRules::slope(a, b), 4);
    struct Case {
        bool wolf;
        float height;
        float speed;
    };
    // All rows fit 4 × (ceiling - height) held between 0 and 20, with the ceiling at 10 m for the
    // wolf and 6.25 m for others. The wolf at 7.5 m gets 4 × 2.5 = 10, a rock at 3.75 m gets the
    // same, and above the ceiling the speed is 0, never negative.
    const Case cases[] = {{true, 0.0f, 20.0f},   {true, 5.0f, 20.0f},   {true, 7.5f, 10.0f}, {true, 10.0f, 0.0f},
                          {true, 11.0f, 0.0f},   {false, 1.25f, 20.0f}, {false, 3.75f, 10.0f},
                          {false, 6.25f, 0.0f},  {false, 8.0f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(GeyserJetRules::speed(c.wolf, a, b, Vec3(0, c.height, 0)), c.speed, 1e-4f)
            << (c.wolf ? "wolf" : "other") << " at " << c.height;
    // The ramp: a smoothstep over 0.45 s from the emergence delay.
    const double delay = GeyserJetRules::emergence_delay(geyser_clips()->clip("geyser_out"));
    EXPECT_NEAR(delay, 0.6, 1e-6);
    // A clip without the track, or no clip at all, gives no delay, so the ramp then starts at
    // once.
    EXPECT_EQ(GeyserJetRules::emergence_delay(test_clips()->clip("fall")), 0.0);   // no joint_01 track
    EXPECT_EQ(GeyserJetRules::emergence_delay(nullptr), 0.0);
    EXPECT_FLOAT_EQ(GeyserJetRules::ramp(0.3, delay), 0.0f);
    // Halfway through the ramp, 0.225 of 0.45 s, the smoothstep gives 3 × 0.25 - 2 × 0.125 = 0.5.
    EXPECT_FLOAT_EQ(GeyserJetRules::ramp(delay + 0.225, delay), 0.5f);
    EXPECT_FLOAT_EQ(GeyserJetRules::ramp(delay + 0.45, delay), 1.0f);
    // A line of no length gives no velocity, never NaN.
    const Vec3 none = GeyserJetRules::along(a, a, 20.0f);
    // NaN equals nothing, itself included, so this comparison would also catch a division by the
    // zero length.
    EXPECT_EQ(none, Vec3(0.0f));
    EXPECT_NEAR(glm::length(GeyserJetRules::along(a, b, 20.0f) - Vec3(0, 20, 0)), 0.0f, 1e-5f);
}

TEST(GeyserSound, StopsBeyond27AndAHalfMetresAndDoesNotStartBeyond25) {
    struct Case {
        bool on, playing;
        float distance;
        bool plays;
    };
    // At 26 m the answer depends on whether the sound already plays. The gap between the two
    // limits keeps it from switching on and off for a listener who stays near one distance. A
    // geyser that is off is silent even at 5 m.
    const Case cases[] = {{true, false, 10.0f, true},  {true, false, 26.0f, false}, {true, true, 26.0f, true},
                          {true, true, 28.0f, false},  {false, true, 5.0f, false},  {true, false, 25.0f, true}};
    for (const Case& c : cases)
        EXPECT_EQ(GeyserSite::sound_plays(c.on, c.playing, c.distance), c.plays) << c.distance << " " << c.playing;
}

TEST_F(Geysers, RecordsWithoutBothLinesAnOutputOrAModelAreDroppedWithAWarning) {
    // The capture must exist before the network is added, since the warnings come while it is
    // added and no step is run here.
    engine::LogCapture log;
    // Records 7, 8 and 2 do get models, so each can be dropped only for the fault it is meant to
    // show; 11 alone has none.
    add_model(OUTPUT, Vec3(10, 0, 0));
    add_model(ENTRY, Vec3(0, 0, -3));
    add_model(7, Vec3(0, 0, 8));
    add_model(8, Vec3(0, 0, 9));
    add_model(9, Vec3(0, 0, 10));
    json no_line = output_record(7, Vec3(0, 0, 8), 10, true, 5);
    no_line.erase("trajectory");
    json one_point = output_record(8, Vec3(0, 0, 9), 10, true, 5);
    one_point["wolf_trajectory"] = json::array({raw(Vec3(0))});
    add_network(json::array({output_record(OUTPUT, Vec3(10, 0, 0), 10, false, 12), no_line, one_point,
                             entry_record(ENTRY, Vec3(0, 0, -3), 99, 0, 2), entry_record(9, Vec3(0, 0, 10), OUTPUT, 0, 2),
                             entry_record(11, Vec3(0, 0, 11), OUTPUT, 0, 2)}));
    // Of the six records two survive, in the order of the data: the output, and entry 9, which
    // shows that a sound entry is kept among faulty ones.
    ASSERT_EQ(network->sites.size(), 2u);
    EXPECT_EQ(network->sites[0].record.res, OUTPUT);
    EXPECT_EQ(network->sites[1].record.res, 9);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "geysers.json: [1].trajectory"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "geysers.json: [2].wolf_trajectory"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Geyser_2.output: no output geyser 99"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "no model actor \"Geyser_11\""));
}

TEST_F(Geysers, TheWolfWalkedIntoAnOpenEntryIsDrawnInHiddenAndShotUpTheOutputsLine) {
    add_model(ENTRY, Vec3(0, 0, -3));
    add_model(OUTPUT, Vec3(10, 0, 0));
    add_network(json::array({entry_record(ENTRY, Vec3(0, 0, -3), OUTPUT, 0.0, 4.0, 1.0, 1.0),
                             output_record(OUTPUT, Vec3(10, 0, 0), 10, false, 12)}));
    // The wolf starts 2 m short of the detect box and walks in by itself, so the capture is tested
    // with a moving wolf under player control.
    InputScript walk;
    walk.press(0, "move_forward");
    walk.release(90, "move_forward");
    play(walk);
    ASSERT_GT(steps_until_true([&] { return network->passenger(wolf) != nullptr; }, 90), 0);
    // Copied out, because the passenger record does not outlast the wolf's stay inside.
    const Vec3 origin = network->passenger(wolf)->origin;
    EXPECT_EQ(site(ENTRY).phase, "suck");
    EXPECT_EQ(wolf->current_clip(), "geyser_in");
    EXPECT_TRUE(wolf->cinematic_controls_locked());
    EXPECT_EQ(wolf->collision_layer(), 0u);
    // Drawn toward the geyser for the length of "geyser_in" (0.5 s), then hidden.
    const int drawn = steps_until_true([&] { return !wolf->visible(); }, 60);
    // "geyser_in" lasts 30 steps, and the capture step has already used one.
    EXPECT_NEAR(drawn, 29, 1);
    EXPECT_LT(glm::length(wolf->global_position() - Vec3(0, 0, -3)), glm::length(origin - Vec3(0, 0, -3)));
    EXPECT_EQ(site(ENTRY).phase, "transit");
    // Hidden for transit_seconds, then out at the base of the wolf's line.
    const int hidden = steps_until_true([&] { return network->jet(wolf) != nullptr; }, 120);
    EXPECT_NEAR(hidden, 60, 1);
    EXPECT_TRUE(wolf->visible());
    EXPECT_EQ(site(ENTRY).phase, "idle");
    // This output does not spout by itself; the 4 s match the `active_seconds` of the entry that
    // sent the wolf.
    EXPECT_NEAR(site(OUTPUT).remaining, 4.0, 0.02);
    EXPECT_EQ(wolf->current_clip(), "geyser_out");
    EXPECT_EQ(wolf->current_state(), WolfState::FALL);
    // Held while it grows back (0.6 s), then up the line; past its ramp at 20 m/s.
    steps(30);
    EXPECT_NEAR(wolf->global_position().y, 0.0f, 0.05f);
    EXPECT_NEAR(wolf->global_position().x, 10.0f, 0.05f);
    steps(31);   // just past the ramp, about 4.3 m up
    const float before = wolf->global_position().y;
    // Below 5 m, half of the line, the table still gives its full 20 m/s. Higher up the next check
    // would measure the slowing instead.
    EXPECT_LT(before, 5.0f);
    steps(1);
    // One step's rise times 60 steps a second: about 0.33 m is 20 m/s.
    EXPECT_NEAR((wolf->global_position().y - before) * 60.0f, 20.0f, 0.5f);
    steps(11);
    // By now 73 steps, about 1.2 s, have passed since the wolf came out, so the 1 s "geyser_out"
    // clip has ended.
    EXPECT_EQ(wolf->current_clip(), "fall");
    // Near the top until the output stops, then let go: it falls with its controls back.
    const int spout = steps_until_true([&] { return network->jet(wolf) == nullptr; }, 300);
    ASSERT_GT(spout, 0);
    // Above 5 m the speed is 4 times the distance left, so the wolf closes in on 10 m without
    // passing it. It stays inside the 12 m box, and only the end of the spout lets it go.
    EXPECT_GT(wolf->global_position().y, 9.0f);
    EXPECT_FALSE(wolf->cinematic_controls_locked());
    EXPECT_NE(wolf->collision_layer(), 0u);
    EXPECT_EQ(wolf->current_state(), WolfState::FALL);
    EXPECT_TRUE(network->cooling(wolf));
}

TEST_F(Geysers, AnActorOtherThanTheWolfHoversPartWayUpItsLine) {
    add_model(OUTPUT, Vec3(10, 0, 0));
    add_network(json::array({output_record(OUTPUT, Vec3(10, 0, 0), 10, true, 12)}));
    OriginalPushableRock* rock = add_rock(Vec3(10, 0.5f, 0));
    steps(1);
    ASSERT_NE(network->jet(rock), nullptr);
    // The rock's own physics is off during the ride, so the network alone moves it.
    EXPECT_FALSE(rock->is_physics_processing());
    steps(240);
    // 6.25 m is where the table for others reaches 0. The second reading, a second later, shows
    // that the rock stays there instead of drifting through.
    EXPECT_NEAR(rock->global_position().y, 6.25f, 0.05f);
    steps(60);
    EXPECT_NEAR(rock->global_position().y, 6.25f, 0.02f);
    EXPECT_NE(network->jet(rock), nullptr);
}

TEST_F(Geysers, ARockInAnOpenEntrySilencesItsOutputAtOnceAndTheCorkHoldsAfterItLeaves) {
    add_model(ENTRY, Vec3(0, 0, -4));
    add_model(OUTPUT, Vec3(10, 0, 0));
    add_network(json::array({entry_record(ENTRY, Vec3(0, 0, -4), OUTPUT, 3.0, 4.0, 1.0),
                             output_record(OUTPUT, Vec3(10, 0, 0), 10, true, 12)}));
    // Read before any step: the 3 s of idle time do not apply here.
    ASSERT_EQ(site(ENTRY).phase, "active");   // the entry of an output that always spouts is open
    wolf->set_global_position(Vec3(10, 0.01f, 0));
    steps(40);
    ASSERT_NE(network->jet(wolf), nullptr);
    const float flying = wolf->global_position().y;
    ASSERT_GT(flying, 1.0f);
    // The rock lands in the entry 0.8 m off its centre: corked, the output silent, the wolf let go.
    OriginalPushableRock* rock = add_rock(Vec3(0.8f, 0.5f, -4));
    // A single step has to find the rock, cork the entry, silence the output and free the wolf. No
    // step may pass in which the output is silent but still holds it.
    steps(1);
    EXPECT_EQ(site(ENTRY).phase, "corked");
    EXPECT_FALSE(site(OUTPUT).active);
    EXPECT_EQ(network->jet(wolf), nullptr);
    EXPECT_FALSE(wolf->cinematic_controls_locked());
    EXPECT_EQ(wolf->current_state(), WolfState::FALL);
    // Pulled toward the centre at 8 m/s for 0.19 s, from the next step on.
    steps(5);
    EXPECT_NEAR(rock->global_position().x, 0.8f - 8.0f * 5 / 60.0f, 0.02f);
    steps(20);
    // In 0.19 s the pull could cover 8 × 0.19 = 1.52 m, but the centre is only 0.8 m away. The
    // rock must stop there and not run on to the other side.
    EXPECT_NEAR(rock->global_position().x, 0.0f, 0.01f);
    // Taken out of the entry: the cork holds one second from its last step inside.
    rock->set_global_position(Vec3(5, 0.5f, -4));
    const int held = steps_until_true([&] { return site(ENTRY).phase == "active"; }, 120);
    EXPECT_NEAR(held, 60, 1);
    // The entry opens first; the output is read one step later, when it has had time to answer.
    steps(1);
    EXPECT_TRUE(site(OUTPUT).active);
    EXPECT_TRUE(site(OUTPUT).corks.empty());
}

TEST_F(Geysers, AnActorLetGoCannotBeTakenAgainFor04s) {
    add_model(OUTPUT, Vec3(0, 0, 0));
    add_network(json::array({output_record(OUTPUT, Vec3(0, 0, 0), 10, true, 5)}));
    steps(1);
    ASSERT_NE(network->jet(wolf), nullptr);
    ASSERT_GT(steps_until_true([&] { return network->jet(wolf) == nullptr; }, 120), 0);   // out of the top
    const int again = steps_until_true([&] { return network->jet(wolf) != nullptr; }, 120);
    // 0.4 s is 24 steps, with one more allowed for rounding. The count works only because the wolf
    // is back inside the box by the time the cooldown ends.
    EXPECT_GE(again, 24);
    EXPECT_LE(again, 25);
}

TEST_F(Geysers, AnItemRidesAJetAndTakesWhereItIsLetGoAsItsHomeAHeldItemStaysWhereItIs) {
    add_model(OUTPUT, Vec3(0, 0, 5));
    add_network(json::array({output_record(OUTPUT, Vec3(0, 0, 5), 10, true, 5)}));
    auto make_item = [&](Vec3 at) {
        auto made = std::make_unique<woolbane::GameItem>();
        made->apply_settings({{"item_id", "lvl_01:3"}, {"class_id", 3}});
        auto* item = static_cast<woolbane::GameItem*>(scene->add_child(std::move(made)));
        item->set_global_position(at);
        return item;
    };
    woolbane::GameItem* loose = make_item(Vec3(0, 0.2f, 5));
    woolbane::GameItem* held = make_item(Vec3(0.5f, 0.2f, 5));
    // Both items lie inside the detect box, so the holder is the only thing that can keep this one
    // out of the jet.
    held->set_holder(wolf);
    steps(1);
    ASSERT_NE(network->jet(loose), nullptr);
    EXPECT_EQ(network->jet(held), nullptr);
    ASSERT_GT(steps_until_true([&] { return network->jet(loose) == nullptr; }, 120), 0);   // out of the top
    // The box ends at 5 m, below the 6.25 m where an item would hover, so it leaves through the
    // top still rising at about 4 × 1.25 = 5 m/s.
    EXPECT_GT(loose->global_position().y, 5.0f);
    EXPECT_EQ(loose->home_position(), loose->global_position());
    EXPECT_TRUE(network->cooling(loose));
}

TEST_F(Geysers, AnEntryWhoseActorIsFreedInsideClosesInsteadOfWaitingForIt) {
    add_model(ENTRY, Vec3(0, 0, 5));
    add_model(OUTPUT, Vec3(10, 0, 0));
    add_network(json::array({entry_record(ENTRY, Vec3(0, 0, 5), OUTPUT, 0.0, 4.0),
                             output_record(OUTPUT, Vec3(10, 0, 0), 10, false, 12)}));
    auto made = std::make_unique<woolbane::GameItem>();
    made->apply_settings({{"item_id", "lvl_01:3"}, {"class_id", 3}});
    auto* item = static_cast<woolbane::GameItem*>(scene->add_child(std::move(made)));
    item->set_global_position(Vec3(0, 0.2f, 5));
    steps(2);
    ASSERT_NE(network->passenger(item), nullptr);
    ASSERT_EQ(site(ENTRY).phase, "suck");
    item->queue_free();
    // `queue_free` only marks the item; the steps let it go and give the network a chance to
    // notice. From here on `item` may not be used, so the checks read the network alone.
    steps(2);
    EXPECT_TRUE(network->passengers.empty());
    EXPECT_NE(site(ENTRY).phase, "suck");
}

// Adds a whirlpool around the wolf's starting place. Its model must be a real cinematic actor with
// clips, since the lengths of "whirl" and "whirl2" time two of its phases.
class Whirlpool : public Geysers {
protected:
    void add_pool(bool frozen_river) {
        // A bare node with no contract and no group, so its name alone must mark the level as one
        // with a frozen river.
        if (frozen_river) scene->add_new_child<Node>("FrozenRiverController");
        auto pool = std::make_unique<woolbane::OriginalCinematicActor>("Geyser_" + std::to_string(POOL));
        auto clips = std::make_shared<ClipLibrary>(*test_clips(0.3f, {{"whirl", 0.5f}, {"whirl2", 0.4f}, {"stand", 1.0f}}));
        pool->animation_player = std::make_unique<woolbane::ModelClipPlayer>(clips, nullptr);
        scene->add_child(std::move(pool));
        add_model(POOL_OUTPUT, Vec3(20, 0, 0));
        // The record gives no times at all, so the wait, the transit and the spout seen in the
        // tests come from the network's own values.
        add_network(json::array({{{"class_name", "Geyser"}, {"res", POOL}, {"class_id", 186}, {"output", POOL_OUTPUT},
                                  {"detect", json::array({box(Vec3(-2, -1, -2), Vec3(2, 1, 2))})}},
                                 output_record(POOL_OUTPUT, Vec3(20, 0, 0), 10, false, 12)}));
    }
};

// Follows the phases in order: water_wait 1.5 s, water_in for "whirl" (0.5 s, 30 steps), suck for
// "geyser_in" (30), water_out for "whirl2" (0.4 s, 24), then one step of transit. The wolf must
// not play "geyser_in" before suck begins.
TEST_F(Whirlpool, WaitsWhirlsSucksAndLetsTheWolfOutOneStepAfterWhirl2) {
    add_pool(false);
    steps(1);
    ASSERT_NE(network->passenger(wolf), nullptr);
    EXPECT_EQ(site(POOL).phase, "water_wait");
    EXPECT_NEAR(site(POOL).position().y, 1.0f - 2.0f, 1e-4f);   // under the wolf, 2 m below the box's top
    EXPECT_NE(wolf->current_clip(), "geyser_in");
    const int waited = steps_until_true([&] { return site(POOL).phase == "water_in"; }, 200);
    EXPECT_NEAR(waited, 89, 1);   // 1.5 s from the capture step
    const int whirled = steps_until_true([&] { return site(POOL).phase == "suck"; }, 100);
    EXPECT_NEAR(whirled, 30, 1);
    EXPECT_EQ(wolf->current_clip(), "geyser_in");
    const int sucked = steps_until_true([&] { return site(POOL).phase == "water_out"; }, 100);
    EXPECT_NEAR(sucked, 30, 1);
    EXPECT_FALSE(wolf->visible());
    const int out = steps_until_true([&] { return site(POOL).phase == "transit"; }, 100);
    EXPECT_NEAR(out, 24, 1);
    EXPECT_EQ(network->jet(wolf), nullptr);
    steps(1);
    ASSERT_NE(network->jet(wolf), nullptr);
    EXPECT_EQ(site(POOL).phase, "idle");
    EXPECT_NEAR(site(POOL_OUTPUT).remaining, 5.0, 0.02);   // a whirlpool's output spouts 5 s
}

TEST_F(Whirlpool, NeverTakesTheWolfInALevelWithAFrozenRiverAndNothingTakesWhatTheRiverOwns) {
    add_pool(true);
    steps(30);
    // The wolf has stood inside the pool's box all along, so nothing but the river's node kept it
    // free.
    EXPECT_EQ(network->passenger(wolf), nullptr);
    // An open entry leaves alone the rock a river carries.
    auto* river = scene->add_child(std::make_unique<FakeRiver>());
    add_model(ENTRY, Vec3(0, 0, 8));
    auto* rock = add_rock(Vec3(0, 0.5f, 8));
    // Set before the next step runs, so there is no moment at which the second network sees the
    // rock unowned.
    static_cast<FakeRiver*>(river)->owned = rock;
    OriginalGeyserNetwork* first = network;
    add_network(json::array({entry_record(ENTRY, Vec3(0, 0, 8), POOL_OUTPUT, 0.0, 4.0),
                             output_record(POOL_OUTPUT, Vec3(20, 0, 0), 10, false, 12)}));
    steps(30);
    // A rock the network could see would turn this into "corked", as in the cork test.
    EXPECT_EQ(site(ENTRY).phase, "active");
    EXPECT_TRUE(site(ENTRY).corks.empty());
    EXPECT_EQ(first->passenger(wolf), nullptr);
}

TEST_F(Geysers, ARespawnMidJetLetsTheWolfGoAndADeathInsideResetsTheNetwork) {
    add_model(ENTRY, Vec3(0, 0, -4));
    add_model(OUTPUT, Vec3(10, 0, 0));
    add_network(json::array({entry_record(ENTRY, Vec3(0, 0, -4), OUTPUT, 0.0, 4.0),
                             output_record(OUTPUT, Vec3(10, 0, 0), 10, true, 12)}));
    wolf->set_global_position(Vec3(10, 0.01f, 0));
    steps(30);
    ASSERT_NE(network->jet(wolf), nullptr);
    wolf->respawn_at_checkpoint();
    // No step runs between the respawn and these checks: the network has to let go during the call
    // itself.
    EXPECT_TRUE(network->jets.empty());
    EXPECT_FALSE(wolf->cinematic_controls_locked());
    EXPECT_TRUE(wolf->visible());
    steps(90);   // the respawn's fade
    // Swallowed by the entry, then dead inside: the network lets it go and closes.
    wolf->set_global_position(Vec3(0, 0.01f, -4));
    ASSERT_GT(steps_until_true([&] { return network->passenger(wolf) != nullptr; }, 60), 0);
    // Forty steps are past the 30 of "geyser_in" and well short of the 60 of transit that follow,
    // so the wolf is hidden inside when it dies.
    steps(40);
    ASSERT_FALSE(wolf->visible());
    wolf->set_state(WolfState::PIT_FALL);
    steps(1);
    EXPECT_TRUE(network->passengers.empty());
    EXPECT_TRUE(wolf->visible());
    EXPECT_NE(wolf->collision_layer(), 0u);
    EXPECT_EQ(site(ENTRY).phase, "idle");
}

TEST_F(Geysers, FreeingTheSceneWhileTheWolfIsInsideSkipsWhatIsGone) {
    add_model(ENTRY, Vec3(0, 0, 0));
    add_model(OUTPUT, Vec3(10, 0, 0));
    add_network(json::array({entry_record(ENTRY, Vec3(0, 0, 0), OUTPUT, 0.0, 4.0),
                             output_record(OUTPUT, Vec3(10, 0, 0), 10, false, 12)}));
    add_rock(Vec3(10, 0.5f, 0));
    ASSERT_GT(steps_until_true([&] { return network->passenger(wolf) != nullptr; }, 10), 0);
    // Replaces the whole scene while the network still has the wolf as a passenger, so both go
    // together, and the network may not reach for an actor that went first.
    tree.set_current_scene(std::make_unique<Node3D>("Next"));
    steps(2);
    // The old scene and its wolf are gone, so the fixture's pointers are cleared before anything
    // can use them. Getting this far without a crash is the whole check.
    scene = nullptr;
    wolf = nullptr;
    SUCCEED();
}

}  // namespace
}  // namespace wolf_test
