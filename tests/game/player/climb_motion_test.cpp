// The wolf's climb on a wall: speed and stopping, the clamped top, the vault, the jump off, the grab
// putting the held item away, and the climb zone's own grab and let-go with the real climb.
#include <cmath>

#include <nlohmann/json.hpp>

#include "contracts/climb_zone_contract.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/audio/audio_stream.h"
#include "contracts/game_item_contract.h"
#include "contracts/inventory_contract.h"
#include "data/climb_rules_reader.h"
#include "engine/core/log.h"
#include "mechanics/original_climb_zone.h"
#include "player/original_climb_motion.h"
#include "wolf_fixture.h"

namespace wolf_test {
namespace {

using woolbane::ClimbRules;
using woolbane::ClimbZoneContract;
using woolbane::OriginalClimbMotion;
using woolbane::OriginalClimbZone;
using State = OriginalClimbMotion::State;

// These tests take a real wolf on and off climb zones and check its motion, state, held item and
// hanging sound, and they check how the rules and zone records are read from JSON. A zone is
// created from a record and a set of rules, and it must be in the scene with the wolf inside its
// box before a grab. A grab goes either straight through the climb's begin or through the zone's
// interact, which also lets go when the zone is already held. After that, scripted keys and single
// steps drive the climb until it ends in a vault, a jump or a fall.
ClimbRules test_rules() {
    ClimbRules r;
    r.speed = 2.0f;
    // At these rates the speed builds up in 2 / 8 = 0.25 s, or 15 steps, and would take 2 / 4 =
    // 0.5 s, or 30 steps, to decay to zero.
    r.acceleration = 8.0f;
    r.deceleration = 4.0f;
    r.wall_push_seconds = 0.2f;
    return r;
}

// A wall whose face looks toward -z at z = 1, 2 m high and 4 m deep (its top is a ledge), and a zone
// in front of it facing it (heading 0: the wall lies toward +z).
class WolfClimb : public WolfWorld {
protected:
    void SetUp() override {
        WolfWorld::SetUp();
        add_floor();
        // The second vector holds half sizes: z 3 ± 2 puts the face at 1 and the back at 5, and y
        // 1 ± 1 puts the top at WALL_TOP.
        add_box(Vec3(0, WALL_TOP * 0.5f, 3.0f), Vec3(3, WALL_TOP * 0.5f, 2.0f), "Wall");
        // z 0.55 lies inside add_zone's box, which runs from 0.2 to 0.7, so the wolf can grab
        // without walking first.
        add_wolf(Vec3(0, 0.01f, 0.55f));
        steps(3);
        // The wolf keeps ownership and the fixture only borrows the pointer. If the assertion
        // after it fails, GoogleTest skips the test body, so no test runs with a null climb.
        climb = dynamic_cast<OriginalClimbMotion*>(wolf->climb_motion.get());
        ASSERT_NE(climb, nullptr) << "the wolf makes its own climb";
    }
    // The default top of 1.6 m is below the wall's 2 m, so a wolf leaving the zone upward still
    // has wall to clear.
    OriginalClimbZone* add_zone(bool clamp_top, float top = 1.6f) {
        nlohmann::json record = raw_box(Vec3(-2, 0, 0.2f), Vec3(2, top, 0.7f));
        record["index"] = 1;
        record["heading"] = 0;
        record["clamp_top"] = clamp_top;
        auto made = OriginalClimbZone::create(record, test_rules(), "lvl_01", "test");
        return static_cast<OriginalClimbZone*>(scene->add_child(std::move(made)));
    }
    void grab(OriginalClimbZone* zone) {
        // This calls the climb directly and skips the zone's own checks. A failed ASSERT leaves
        // only this helper, so the calling test would still run on.
        ASSERT_TRUE(climb->begin(*wolf, *zone));
        ASSERT_EQ(wolf->current_state(), WolfState::CLIMB);
    }
    void hold(const char* action) {
        InputScript s;
        // There is no release in the script, so the key stays down through the following steps
        // until another script releases it.
        s.press(0, action);
        play(s);
    }
    static constexpr float WALL_TOP = 2.0f;
    OriginalClimbMotion* climb = nullptr;
};

TEST_F(WolfClimb, ReachesItsSpeedAfterSpeedOverAccelerationAndStopsAtOnceWhenTheStickIsReleased) {
    OriginalClimbZone* zone = add_zone(true);
    grab(zone);
    hold("move_forward");
    const ClimbRules rules = test_rules();
    const int ramp_steps = int(std::lround(rules.speed / rules.acceleration / DT));   // 15
    // Twelve steps bring the speed to about 8 * 0.2 = 1.6, clearly under the limit of 1.9; the
    // last three take it to 2.
    steps(ramp_steps - 3);
    EXPECT_LT(climb->speed(), rules.speed - 0.1f);
    steps(3);
    EXPECT_NEAR(climb->speed(), rules.speed, 1e-3f);
    EXPECT_EQ(climb->state(), State::UP);
    EXPECT_EQ(climb->pose(), "climb_up");

    // Let go of the stick: the speed decays at its own rate, yet the wolf hangs still at once.
    InputScript release;
    release.release(0, "move_forward");
    play(release);
    // One step lets the release take effect before the resting position is recorded.
    steps(1);
    const Vec3 hanging = wolf->global_position();
    steps(5);
    // After six steps of decay the speed is about 2 - 4 * 0.1 = 1.6. Position must therefore
    // follow the stick's direction as well as the speed, or the wolf would go on sliding up the
    // wall.
    EXPECT_GT(climb->speed(), 0.5f) << "the speed value decays, it is not dropped";
    EXPECT_LT(climb->speed(), rules.speed);
    EXPECT_TRUE(std::isfinite(wolf->global_position().y));
    EXPECT_LT(glm::length(wolf->global_position() - hanging), 1e-3f) << "no direction: no motion";
    EXPECT_EQ(climb->state(), State::IDLE);
    EXPECT_EQ(wolf->current_state(), WolfState::CLIMB);
}

TEST_F(WolfClimb, AClampedZoneHoldsTheWolfAtItsTopYetVaultsItWhenPushedOutOfTheBox) {
    // With the zone's top at half the wall's height, it is the clamp that stops the wolf and not
    // the end of the wall.
    OriginalClimbZone* zone = add_zone(true, 1.0f);
    grab(zone);
    hold("move_forward");
    // Two seconds at 2 m/s would carry the wolf well past 1 m if nothing held it.
    steps(120);
    EXPECT_EQ(wolf->current_state(), WolfState::CLIMB);
    EXPECT_LE(wolf->global_position().y, 1.0f + 1e-3f);
    EXPECT_GT(wolf->global_position().y, 0.95f);

    // Pushed sideways past the box grown by 0.08 m: over the top it goes.
    Vec3 p = wolf->global_position();
    // The box ends at x 2, so the wolf goes to 2.09, just beyond the 2.08 limit.
    p.x = zone->bounds().end().x + 0.09f;
    wolf->set_global_position(p);
    steps(1);
    // During a vault the wolf no longer counts as climbing, yet the climb motion is still active
    // and in charge until the landing.
    EXPECT_FALSE(climb->climbing());
    EXPECT_TRUE(climb->active());
    EXPECT_EQ(climb->state(), State::TOP_EXIT);
}

TEST_F(WolfClimb, ClimbingAboveAnUnclampedTopVaultsOntoTheLedgeAndLands) {
    // Only clamp_top differs in kind from the test before: without the clamp, going up past the
    // top is enough to start the vault.
    OriginalClimbZone* zone = add_zone(false, 1.6f);
    grab(zone);
    hold("move_forward");
    // Bounds the loop at 300 steps, so a vault that never starts fails the assertion below instead
    // of hanging the run.
    int guard = 0;
    while (climb->state() != State::TOP_EXIT && guard++ < 300) steps(1);
    ASSERT_EQ(climb->state(), State::TOP_EXIT);
    EXPECT_EQ(wolf->current_state(), WolfState::JUMP);
    // Read on the step the vault begins, since the rise is measured from here and not from the
    // zone's top.
    const float start_y = wolf->global_position().y;
    EXPECT_GT(start_y, zone->bounds().end().y);

    // The rise: 1.8 m over 0.312 s at 6 m/s toward the wall.
    const int rise_steps = int(std::lround(woolbane::TovikController::JUMP_DURATION / DT));
    // 0.312 s is 18.7 steps, rounded to 19, so the peak is sampled on whole steps and gets a
    // tolerance of 0.12 m.
    const float peak = peak_over(rise_steps);
    EXPECT_NEAR(peak - start_y, 1.8f, 0.12f);
    EXPECT_NEAR(wolf->velocity.z, wolf->walk_speed, 1e-3f);
    EXPECT_NEAR(wolf->velocity.x, 0.0f, 1e-3f);

    // The landing has to come within 90 steps, and it is what ends the climb's activity.
    EXPECT_GT(steps_until(WolfState::LAND, 90), 0);
    EXPECT_FALSE(climb->active());
    EXPECT_NEAR(wolf->global_position().y, WALL_TOP, 0.05f) << "on top of the wall";
    // The face is at z 1, so a larger z shows the wolf was carried over the edge and did not drop
    // back in front of the wall.
    EXPECT_GT(wolf->global_position().z, 1.0f);
    EXPECT_FALSE(wolf->jump_origin_y.has_value());
}

TEST_F(WolfClimb, JumpingOffLeavesAwayFromTheWallWithTheDoubleJumpAllowed) {
    OriginalClimbZone* zone = add_zone(true);
    grab(zone);
    steps(10);
    InputScript s;
    // A tap: down on the first step, up on the next.
    s.press(0, "jump").release(1, "jump");
    play(s);
    steps(1);
    EXPECT_EQ(wolf->current_state(), WolfState::JUMP);
    // Unlike the vault, a jump off ends the climb at once and leaves the ordinary jump to carry
    // on.
    EXPECT_FALSE(climb->active());
    // The wall lies toward +z, so leaving it means a negative z speed.
    EXPECT_NEAR(wolf->velocity.z, -wolf->walk_speed, 1e-3f);
    EXPECT_TRUE(wolf->can_double_jump);
    EXPECT_NEAR(wolf->current_jump_height, 1.8f, 1e-4f);
    EXPECT_NEAR(wolf->jump_void_grace, 0.612f, 0.02f);
}

// The zone's own part with the real climb: the action key's grab and let-go, the labels' texts,
// the zone as the inventory's target while held, and a drop into FALL.
TEST_F(WolfClimb, TheZoneGrabsAndLetsGoThroughTheWolfsClimb) {
    OriginalClimbZone* zone = add_zone(true);
    EXPECT_TRUE(zone->is_in_group(ClimbZoneContract::GROUP));
    EXPECT_TRUE(zone->is_in_group(woolbane::WorldInteractableContract::GROUP));
    EXPECT_TRUE(zone->can_interact(*wolf));
    ASSERT_TRUE(zone->interact(*wolf));
    EXPECT_TRUE(climb->climbing());
    EXPECT_EQ(climb->zone(), zone);
    EXPECT_FALSE(wolf->can_use_inventory());
    steps(5);
    // The same call answers for both directions: a free zone offers the grab, and the zone being
    // held offers to let go. That makes the second interact below a release.
    EXPECT_TRUE(zone->can_interact(*wolf)) << "the held zone lets go";
    ASSERT_TRUE(zone->interact(*wolf));
    EXPECT_FALSE(climb->active());
    EXPECT_EQ(wolf->current_state(), WolfState::FALL);
    // The fall starts with a small downward speed and not with what the climb had.
    EXPECT_NEAR(wolf->velocity.y, -0.1f, 1e-4f);

    // Out of the box: no grab.
    wolf->set_global_position(Vec3(0, 0.01f, -2.0f));
    // The wolf is 2.2 m short of the box here, and the steps give the fall time to finish, so only
    // the distance is left to refuse the grab.
    steps(20);
    EXPECT_FALSE(zone->can_interact(*wolf));
    EXPECT_FALSE(zone->interact(*wolf));
    // The climb refuses by itself too, so calling begin directly does not get round the reach
    // check.
    EXPECT_FALSE(climb->begin(*wolf, *zone));
}

// A store that remembers the put-away; the hand is the equipped node.
class HandInventory : public woolbane::InventoryContract {
public:
    engine::Node* actor_node() const override { return nullptr; }
    bool has_item(const std::string&) const override { return false; }
    bool add_item(const woolbane::InventoryRecord&, engine::Node*, bool) override { return false; }
    void set_wheel_open(bool) override {}
    void drop_uncommitted() override {}
    engine::Node* equipped_node() const override { return hand; }
    void put_away_held() override {
        // Every call is counted, even one with an empty hand, so a count of 1 shows that the grab
        // asked exactly once.
        hand = nullptr;
        ++put_aways;
    }
    // Borrowed: the scene owns the item, and putting it away only clears this pointer.
    engine::Node* hand = nullptr;
    int put_aways = 0;
};

class CompanionsWithHand : public RecordingCompanions {
public:
    woolbane::InventoryContract* inventory() const override { return &store; }
    engine::Node* equipped_node() const override { return store.hand; }
    // Mutable because the const inventory() has to return a pointer through which the caller can
    // change the store.
    mutable HandInventory store;
};

// The wolf is built by hand because its companions are handed over before it enters the scene.
// There is no wall body either, only a zone, and that is enough for a grab.
TEST_F(WolfWorld, GrabbingAWallPutsTheHeldItemAwayAndTheHandStaysEmpty) {
    add_floor();
    auto made = std::make_unique<TovikController>();
    auto hand = std::make_unique<CompanionsWithHand>();
    // Taken before the move below; the wolf then owns the companions, and this pointer lasts only
    // as long as they do.
    CompanionsWithHand* with_hand = hand.get();
    made->set_companions(std::move(hand));
    made->add_new_child<Node3D>("Skeleton");
    made->set_position(Vec3(0, 0.01f, 0.5f));
    wolf = static_cast<TovikController*>(scene->add_child(std::move(made)));
    Node* item = scene->add_new_child<Node>("Item");
    with_hand->store.hand = item;
    nlohmann::json record = raw_box(Vec3(-2, 0, 0.2f), Vec3(2, 1.5f, 0.8f));
    record["index"] = 2;
    record["heading"] = 0;
    auto* zone = static_cast<OriginalClimbZone*>(scene->add_child(OriginalClimbZone::create(record, test_rules(), "lvl_01", "test")));
    steps(2);
    ASSERT_TRUE(zone->interact(*wolf));
    EXPECT_EQ(with_hand->store.put_aways, 1);
    EXPECT_EQ(with_hand->equipped_node(), nullptr);
    // Interacting with a held zone releases it, so the steps after this cover the fall and the
    // time that follows.
    zone->interact(*wolf);   // let go
    steps(60);
    EXPECT_EQ(with_hand->equipped_node(), nullptr) << "nothing is taken out again after the climb";
}

}  // namespace
}  // namespace wolf_test

namespace wolf_test {
namespace {

TEST(ClimbRulesFromLevelData, MissingNonNumericOrNegativeRulesTakeTheirDefaultsWithOneWarning) {
    using woolbane::ClimbRulesReader;
    // The expected fallbacks come from a default-built ClimbRules, so the table stays right if the
    // defaults change.
    const ClimbRules defaults;
    struct Case {
        const char* name;
        nlohmann::json file;
        float speed, deceleration;
        bool warns;
    };
    // Bad fields fall back one by one: with only speed given, 3 is kept and the deceleration takes
    // its default. A boolean or a null does not count as a number, and a file that is not an
    // object gives defaults throughout.
    const Case cases[] = {
        {"all given", {{"speed", 3}, {"acceleration", 9}, {"deceleration", 5}, {"wall_push_seconds", 0.1}}, 3.0f, 5.0f, false},
        {"missing", {{"speed", 3}}, 3.0f, defaults.deceleration, true},
        {"not numbers", {{"speed", "fast"}, {"acceleration", true}, {"deceleration", nullptr}, {"wall_push_seconds", 0.1}},
         defaults.speed, defaults.deceleration, true},
        {"negative", {{"speed", -2}, {"acceleration", 9}, {"deceleration", -5}, {"wall_push_seconds", 0.1}},
         defaults.speed, defaults.deceleration, true},
        {"not an object", nlohmann::json::array(), defaults.speed, defaults.deceleration, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so warnings from the row before are not counted.
        LogCapture log;
        const ClimbRules r = ClimbRulesReader::read(c.file, "lvl_test/data/climb.json");
        EXPECT_FLOAT_EQ(r.speed, c.speed);
        EXPECT_FLOAT_EQ(r.deceleration, c.deceleration);
        // One warning covers the whole file however many rules are bad; the "missing" row lacks
        // three and still expects one.
        EXPECT_EQ(log.count(LogLevel::Warning), c.warns ? 1 : 0);
        if (c.warns) {
            EXPECT_TRUE(log.contains("lvl_test/data/climb.json"));
        }
    }
}

}  // namespace
}  // namespace wolf_test

namespace wolf_test {
namespace {

// A zone record that fails a field makes no zone, with one warning naming the record and the field.
TEST(ClimbZoneRecords, AnUnusableRecordMakesNoZone) {
    const nlohmann::json good = [] {
        nlohmann::json r = raw_box(Vec3(-1, 0, 0), Vec3(1, 2, 0.5f));
        r["index"] = 4;
        // Heading 0 faces the wall toward +z and 1024 is a quarter turn, so a full circle is 4096.
        r["heading"] = 1024;
        return r;
    }();
    struct Case {
        const char* field;
        nlohmann::json value;   // null: the field is removed
    };
    // clamp_top and walkable are absent from the good record and default to false, but once given
    // they must be booleans: 1 and "yes" are refused. A box corner needs all three coordinates.
    const Case cases[] = {{"index", nullptr}, {"index", -1}, {"index", "4"}, {"heading", "east"}, {"min", nlohmann::json::array({0, 0})},
                          {"clamp_top", 1}, {"walkable", "yes"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
        // Starting from a fresh copy of the good record leaves one bad field per case, so the
        // warning can only be about that field.
        nlohmann::json record = good;
        if (c.value.is_null()) record.erase(c.field);
        else record[c.field] = c.value;
        LogCapture log;
        EXPECT_EQ(OriginalClimbZone::create(record, test_rules(), "lvl_01", "climb.json: zones[3]"), nullptr);
        EXPECT_EQ(log.count(LogLevel::Warning), 1);
        // The caller's description of the record comes first in the message, followed by the
        // field, so a bad entry can be found in the level data.
        EXPECT_TRUE(log.contains(std::string("climb.json: zones[3]: bad field ") + c.field));
    }
    auto zone = OriginalClimbZone::create(good, test_rules(), "lvl_01", "climb.json: zones[3]");
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->name(), "ClimbZone_4");
    EXPECT_FALSE(zone->clamp_top());
    EXPECT_FALSE(zone->walkable());
    // A quarter turn: the wall lies toward -x, and the wolf's right on it is -z.
    EXPECT_NEAR(zone->wall_direction().x, -1.0f, 1e-5f);
    EXPECT_NEAR(zone->wall_right().z, -1.0f, 1e-5f);
    // The node sits at the centre of its box, not at a corner or on the floor.
    EXPECT_EQ(zone->position(), zone->bounds().center());
}

TEST_F(WolfClimb, AWalkableZoneIsNeverGrabbedButLetsGoWhileHeld) {
    nlohmann::json record = raw_box(Vec3(-2, 0, 0.2f), Vec3(2, 1.6f, 0.7f));
    record["index"] = 9;
    record["heading"] = 0;
    record["walkable"] = true;
    auto* zone = static_cast<OriginalClimbZone*>(scene->add_child(OriginalClimbZone::create(record, test_rules(), "lvl_01", "test")));
    // The wolf stands inside the box, so only the walkable flag can be the reason for the refusal.
    EXPECT_FALSE(zone->can_interact(*wolf));
    EXPECT_FALSE(zone->interact(*wolf));
    // begin does not look at the walkable flag; the zone does, in its own interaction. This puts
    // the wolf on the wall anyway, to show that a held walkable zone can still be left.
    ASSERT_TRUE(climb->begin(*wolf, *zone));
    EXPECT_TRUE(zone->can_interact(*wolf));
    EXPECT_TRUE(zone->interact(*wolf));
    EXPECT_EQ(wolf->current_state(), WolfState::FALL);
}

}  // namespace
}  // namespace wolf_test

namespace wolf_test {
namespace {

TEST_F(WolfWorld, HangingStillPlaysTheHangingLoopAndClimbingStopsIt) {
    add_floor();
    add_box(Vec3(0, 1.0f, 3.0f), Vec3(3, 1.0f, 2.0f), "Wall");
    auto made = std::make_unique<TovikController>();
    auto recorder = std::make_unique<RecordingCompanions>();
    made->set_companions(std::move(recorder));
    made->add_new_child<Node3D>("Skeleton");
    // Added under this name before the wolf enters the scene; the climb later plays its loop
    // through this player.
    auto* loop = made->add_new_child<AudioPlayer3D>("LoopAudioPlayer");
    made->set_position(Vec3(0, 0.01f, 0.55f));
    wolf = static_cast<TovikController*>(scene->add_child(std::move(made)));
    nlohmann::json record = raw_box(Vec3(-2, 0, 0.2f), Vec3(2, 1.6f, 0.7f));
    record["index"] = 3;
    record["heading"] = 0;
    record["clamp_top"] = true;
    auto* zone = static_cast<OriginalClimbZone*>(scene->add_child(OriginalClimbZone::create(record, test_rules(), "lvl_01", "test")));
    steps(3);
    ASSERT_TRUE(zone->interact(*wolf));
    // No direction is pressed, so the wolf hangs idle, the state in which the loop plays.
    steps(2);
    ASSERT_NE(loop->stream(), nullptr);
    EXPECT_EQ(loop->stream()->path(), OriginalClimbMotion::LOOP_SOUND);
    EXPECT_TRUE(loop->is_playing());
    InputScript s;
    s.press(0, "move_forward");
    play(s);
    steps(10);
    auto* climb = dynamic_cast<OriginalClimbMotion*>(wolf->climb_motion.get());
    ASSERT_NE(climb, nullptr);
    EXPECT_EQ(climb->state(), OriginalClimbMotion::State::UP);
    EXPECT_FALSE(loop->is_playing());
    // Letting go stops it too.
    InputScript stop;
    stop.release(0, "move_forward");
    // Releasing the stick returns the wolf to hanging and starts the loop again, so there is a
    // sound for the let-go to stop.
    play(stop);
    steps(2);
    EXPECT_TRUE(loop->is_playing());
    // No step follows before the check: the loop has to stop within this call.
    zone->interact(*wolf);
    EXPECT_FALSE(loop->is_playing());
}

}  // namespace
}  // namespace wolf_test
