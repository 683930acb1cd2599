// The raft on a stand-in water: the current its flags give, how the drift turns and speeds up, the
// glide along a bank, who rides it, and the record's rates and the fan's blow it refuses to take
// wrongly.
#include <cmath>

#include "engine/core/log.h"
#include "raft_fixture.h"
#include "../player/wolf_fixture.h"

namespace wolf_test {
namespace {

using nlohmann::json;
using raft_test::DECK_HALF;
using FakeRaftSheep = raft_test::FakeSheep;
using raft_test::FakeWater;
using raft_test::raft_record;
using woolbane::OriginalRaft;
using woolbane::WaterZone;

// The expected speeds and angles below are worked out per step with this value, so it has to equal
// the time that one step of steps() advances.
constexpr float STEP_SECONDS = 1.0f / 60.0f;

// A world with one water and no raft. Tests change the raft's current by writing to `water`
// between steps, and the raft meets the new flags on the next step.
class Rafts : public WolfWorld {
protected:
    void SetUp() override {
        WolfWorld::SetUp();
        // The scene owns the water; the member is a plain pointer into it, kept so that a test can
        // change the flags.
        water = static_cast<FakeWater*>(scene->add_child(std::make_unique<FakeWater>()));
    }
    // Settings and position go in before the raft joins the scene, and one step runs before it is
    // returned. If the flags are still 0, that step sees a zone with no direction bit, so the raft
    // starts at rest.
    OriginalRaft* add_raft(Vec3 at, const json& record = raft_record()) {
        auto made = std::make_unique<OriginalRaft>();
        made->apply_settings({{"definition", record}});
        made->set_position(at);
        auto* raft = static_cast<OriginalRaft*>(scene->add_child(std::move(made)));
        steps(1);   // placed and initialized
        return raft;
    }
    FakeWater* water = nullptr;
};

TEST(RaftCurrent, TheFlagsGiveTheHeadingAndSpeed) {
    struct Case {
        const char* what;
        int64_t flags;
        // 1024 is a quarter turn, so 3072 becomes 1.5 pi radians in the check below.
        int heading;   // 4096ths of a turn
        float speed;
    };
    constexpr int64_t N = WaterZone::CURRENT_NORTH, S = WaterZone::CURRENT_SOUTH, E = WaterZone::CURRENT_EAST,
                      W = WaterZone::CURRENT_WEST, SLOW = WaterZone::SLOW_CURRENT, FAST = WaterZone::FAST_CURRENT;
    // Opposed bits do not cancel: one of each pair wins. A direction without a speed bit runs at 2
    // m/s, and a speed bit without a direction gives no current at all.
    const Case cases[] = {
        {"no direction bit", SLOW | FAST, 0, 0.0f},
        {"-z wins over +z", N | S, 2048, 2.0f},
        {"+x wins over -x", E | W, 3072, 2.0f},
        {"+x and -z", N | E, 2560, 2.0f},
        {"-x and -z", N | W, 1536, 2.0f},
        {"+x and +z", S | E, 3584, 2.0f},
        {"-x and +z", S | W, 512, 2.0f},
        {"+z", S, 0, 2.0f},
        {"-x", W, 1024, 2.0f},
        {"slow and fast: slow", S | SLOW | FAST, 0, 1.0f},
        {"fast", S | FAST, 0, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OriginalRaft::Current current = OriginalRaft::current_from_flags(c.flags);
        EXPECT_NEAR(current.heading, c.heading * engine::TAU / 4096.0f, 1e-5f);
        EXPECT_FLOAT_EQ(current.speed, c.speed);
    }
    // The heading points the drift along (-sin h, 0, cos h): 2560 is +x and -z.
    const Vec3 d = OriginalRaft::heading_direction(OriginalRaft::current_from_flags(N | E).heading);
    // 2560 is 225 degrees, so the direction is about (0.71, 0, -0.71). The 0.5 bounds fail for a
    // heading along a single axis or with a sign swapped.
    EXPECT_GT(d.x, 0.5f);
    EXPECT_LT(d.z, -0.5f);
}

TEST_F(Rafts, FromStillWaterItTurnsAtOnceThenTurnsAtTwoAndAHalfTurnsASecond) {
    OriginalRaft* raft = add_raft(Vec3(0, 0, 0));
    // Set after add_raft, so the raft has already spent a step without a current and this one
    // finds it at rest.
    water->flags = WaterZone::CURRENT_NORTH;   // -z at 2 m/s
    steps(1);
    EXPECT_NEAR(raft->flow_heading, engine::PI, 1e-5f) << "taken at once from still water";
    EXPECT_NEAR(raft->flow_speed, 0.5f * STEP_SECONDS, 1e-6f);
    steps(59);
    EXPECT_NEAR(raft->flow_speed, 0.5f, 1e-3f) << "0.5 m/s² toward the faster current";
    // Half a metre per second squared for one second covers about 0.25 m, so 0.2 leaves room for
    // how the steps add up.
    EXPECT_LT(raft->global_position().z, -0.2f);
    EXPECT_NEAR(raft->global_position().x, 0.0f, 1e-4f);
    // A new current toward +x (heading 3072) a quarter turn away: turned the shorter way, step by step.
    water->flags = WaterZone::CURRENT_EAST;
    steps(1);
    // 2.5 turns a second is 15 degrees a step, from pi toward 1.5 pi.
    EXPECT_NEAR(raft->flow_heading, engine::PI + 2.5f * engine::TAU * STEP_SECONDS, 1e-4f);
    // The quarter turn needs six steps in all and this makes seven, so the last one also shows
    // that the heading stops on its target instead of passing it.
    steps(6);
    EXPECT_NEAR(engine::math::wrap_angle(raft->flow_heading - 1.5f * engine::PI), 0.0f, 1e-4f);
    // Still water again: it slows at 1 m/s².
    water->dry = true;
    const float before = raft->flow_speed;
    // Six steps take off 0.1 m/s, far less than the speed gained so far, so the slowing is
    // measured before it can reach zero.
    steps(6);
    EXPECT_NEAR(raft->flow_speed, before - 6.0f * STEP_SECONDS, 1e-4f);
}

TEST_F(Rafts, DrivenAgainstABankItGlidesAlongItAtItsHeight) {
    // A bank along x whose face is at z = -3; the current pushes +x and -z.
    add_box(Vec3(0, 0, -3.5f), Vec3(30, 2, 0.5f), "Bank");
    // At 20 m/s² the raft reaches the fast current's 4 m/s in about 0.2 s. Its -z share is then
    // about 2.8 m/s and the deck's edge has 1.5 m to go, so 90 steps bring it to the bank with
    // time to spare.
    OriginalRaft* raft = add_raft(Vec3(0, 0.4f, 0), raft_record({{"flow_acceleration", 20}}));
    water->flags = WaterZone::CURRENT_NORTH | WaterZone::CURRENT_EAST | WaterZone::FAST_CURRENT;
    steps(90);
    const Vec3 at_bank = raft->global_position();
    EXPECT_NEAR(at_bank.z, -3.0f + DECK_HALF, 0.02f) << "its deck rests on the bank's face";
    steps(30);
    const Vec3 later = raft->global_position();
    EXPECT_GT(later.x - at_bank.x, 0.5f) << "it slides along the bank";
    EXPECT_NEAR(later.z, at_bank.z, 0.01f);
    EXPECT_FLOAT_EQ(later.y, 0.4f) << "never changes height";
}

TEST_F(Rafts, RidersAreWhatStandsOnTheDeck) {
    OriginalRaft* raft = add_raft(Vec3(0, 1, 0));
    auto* thing = scene->add_new_child<Node3D>("Thing");
    auto* body = scene->add_new_child<CharacterBody>("Body");
    auto* sheep = static_cast<FakeRaftSheep*>(scene->add_child(std::make_unique<FakeRaftSheep>()));
    Node* carrier = scene->add_new_child<Node>("Carrier");
    struct Case {
        const char* what;
        Node3D* actor;
        Vec3 at;   // from the deck's top centre
        bool rides;
        float rise = 0.0f;
        bool dead = false, carried = false;
    };
    const float edge = DECK_HALF;
    // The rows come in pairs on either side of a limit: a plain node may stand somewhere between
    // 0.07 and 0.1 m past the edge, a character body between 0.3 and 0.4 m. Changing a limit in
    // the raft means moving both rows of its pair.
    const Case cases[] = {
        {"on the deck", thing, Vec3(0.5f, 0, 0), true},
        {"0.07 m past the edge", thing, Vec3(edge + 0.07f, 0, 0), true},
        {"0.1 m past the edge", thing, Vec3(0, 0, edge + 0.1f), false},
        {"0.11 m above the deck", thing, Vec3(0, 0.11f, 0), true},
        {"0.12 m above", thing, Vec3(0, 0.12f, 0), false},
        {"0.12 m below", thing, Vec3(0, -0.12f, 0), false},
        {"a body 0.3 m past the edge", body, Vec3(edge + 0.3f, 0, 0), true},
        {"a body 0.4 m past the edge", body, Vec3(edge + 0.4f, 0, 0), false},
        {"a body rising at 0.6 m/s", body, Vec3(0, 0, 0), false, 0.6f},
        {"a body rising at 0.4 m/s", body, Vec3(0, 0, 0), true, 0.4f},
        {"a sheep", sheep, Vec3(0, 0, 0), true},
        {"a lost sheep", sheep, Vec3(0, 0, 0), false, 0.0f, true},
        {"a carried sheep", sheep, Vec3(0, 0, 0), false, 0.0f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.actor->set_global_position(Vec3(0, 1, 0) + c.at);
        // Rise, loss and carrier are written for every row, whichever actor it uses, so nothing
        // set by an earlier row carries over.
        body->velocity = Vec3(0, c.rise, 0);
        sheep->lost = c.dead;
        sheep->carrier = c.carried ? carrier : nullptr;
        EXPECT_EQ(raft->is_rider(*c.actor), c.rides);
        c.actor->set_global_position(Vec3(40, 0, 40));
    }
    // The wolf rides, but not once it falls into a pit.
    add_wolf(Vec3(0, 1, 0));
    EXPECT_TRUE(raft->is_rider(*wolf));
    wolf->set_state(WolfState::PIT_FALL);
    EXPECT_FALSE(raft->is_rider(*wolf));
}

TEST_F(Rafts, ASheepOnTheDeckIsAnchoredToTheRaftAndCarried) {
    OriginalRaft* raft = add_raft(Vec3(0, 1, 0));
    auto* sheep = static_cast<FakeRaftSheep*>(scene->add_child(std::make_unique<FakeRaftSheep>()));
    sheep->set_global_position(Vec3(0.5f, 1, 0.5f));
    water->flags = WaterZone::CURRENT_SOUTH;
    steps(60);
    EXPECT_EQ(sheep->anchor, raft);
    EXPECT_FLOAT_EQ(sheep->anchor_radius, 0.5f);
    const Vec3 shift = raft->global_position() - Vec3(0, 1, 0);
    // Without this, a raft that never moved would pass the next check with a shift of zero.
    EXPECT_GT(shift.z, 0.2f);
    EXPECT_NEAR(glm::length(sheep->global_position() - (Vec3(0.5f, 1, 0.5f) + shift)), 0.0f, 1e-3f);
}

// Mended: a blow straight down has no horizontal part and pushes nowhere (never NaN); negative or
// non-number rates would drive the speeds away from their targets for ever and take the defaults;
// a raft without a deck box is only its model.
TEST_F(Rafts, ItRefusesBadRatesABlowWithoutDirectionAndAMissingDeck) {
    OriginalRaft* raft = add_raft(Vec3(0, 0, 0));
    raft->on_fan_blow(Vec3(0, -1, 0), STEP_SECONDS);
    EXPECT_EQ(raft->fan_direction, Vec3(0.0f));
    // The stored direction is the blow's horizontal part, reversed and scaled to length one: (2,
    // -5, 0) loses its y and becomes (-1, 0, 0).
    raft->on_fan_blow(Vec3(2, -5, 0), STEP_SECONDS);
    EXPECT_NEAR(raft->fan_direction.x, -1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(raft->fan_direction.y, 0.0f);

    struct Case {
        const char* key;
        json value;
        // A pointer to member lets one loop read a different rate for each row.
        float OriginalRaft::*field;
        float expected;
    };
    // The last two rows are valid values. A turn speed of 1 in the record is one turn a second and
    // is stored in radians, hence TAU.
    const Case cases[] = {
        {"fan_deceleration", -1, &OriginalRaft::fan_deceleration, OriginalRaft::DEFAULT_FAN_DECELERATION},
        {"flow_acceleration", "fast", &OriginalRaft::flow_acceleration, OriginalRaft::DEFAULT_FLOW_ACCELERATION},
        {"fan_speed", nullptr, &OriginalRaft::fan_speed_max, OriginalRaft::DEFAULT_FAN_SPEED},
        {"fan_speed", 5, &OriginalRaft::fan_speed_max, 5.0f},
        {"flow_turn_speed", 1, &OriginalRaft::flow_turn_speed, engine::TAU},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A fresh capture for each row, so a warning from an earlier row with the same key cannot
        // count here.
        LogCapture log;
        OriginalRaft* made = add_raft(Vec3(10, 0, 10), raft_record({{c.key, c.value}}));
        EXPECT_FLOAT_EQ(made->*(c.field), c.expected);
        // The refused values, text, null and -1, must warn with their key; the accepted 5 and 1
        // must stay silent.
        EXPECT_EQ(log.contains(LogLevel::Warning, c.key), c.value.is_string() || c.value.is_null() || c.value == -1);
        made->queue_free();
        steps(1);
    }

    LogCapture log;
    json flat = raft_record();
    // Both corners lie at y = 0, so the box has no thickness and does not count as a deck.
    flat["boxes"] = json::array({raft_test::raw_box(Vec3(-1, 0, -1), Vec3(1, 0, 1))});
    OriginalRaft* plain = add_raft(Vec3(-10, 0, 0), flat);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "no box of non-zero size"));
    EXPECT_FALSE(plain->initialized);
    EXPECT_FALSE(plain->is_in_group(woolbane::FanTarget::GROUP));
    // A raft with a deck would drift about 0.06 m toward +z in these 30 steps, so the exact
    // comparison below shows that this one ignores the current.
    water->flags = WaterZone::CURRENT_SOUTH;
    steps(30);
    EXPECT_EQ(plain->global_position(), Vec3(-10, 0, 0));
}

}  // namespace
}  // namespace wolf_test
