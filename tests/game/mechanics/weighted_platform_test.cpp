// The weighted platform in the wolf's test world: a sheep sinks it half way and the real wolf all the
// way, its door rising by as much; what counts as standing on it; its loaded height read as a signed
// 32-bit value.
#include "contracts/sheep_contract.h"
#include "engine/physics/character_body.h"
#include "engine/physics/static_body.h"
#include "mechanics/original_weighted_platform.h"
#include "seesaw_fixture.h"

namespace wolf_test {
namespace {

using woolbane::OriginalWeightedPlatform;

// These tests put loads on the platform, step the world and read back its height, the door's
// height or the load it counts. A JSON record from platform_record goes through apply_settings,
// and the fixture places the platform at HOME beside a door node and a door body that carry the
// record's door id. Under load the platform sinks from HOME toward its loaded height, and the door
// rises by the distance sunk. The fake sheep and rock have their own physics step off, so they
// move only when the platform or the test moves them. Tests with several cases rebuild the world
// for each case, except the load table, which never steps.
constexpr int64_t DOOR = 407;
constexpr float HOME = 0.5f;

// A sheep standing where the test puts it; its own step is off, so the platform carries it.
class FakeRidingSheep : public engine::CharacterBody, public woolbane::SheepContract {
public:
    // No shape is added, so the group and the position are all the platform has to go by.
    FakeRidingSheep() : engine::CharacterBody("Sheep") {
        add_to_group("sheep_targets");
        set_physics_process(false);
    }
    void reset_to_home() override {}
    engine::Node* carried_by() const override { return carrier; }
    bool dead() const override { return is_dead; }
    Vec3 goal_position() const override { return global_position(); }
    void set_respawn_position(std::optional<Vec3>) override {}
    void stop_voice() override {}
    // Both fields are set straight from a test's case table; a non-null carrier means the sheep is
    // being carried.
    engine::Node* carrier = nullptr;
    bool is_dead = false;
};
// A rock of radius 0 (anything in "pushable_rocks" that is not the pushable rock itself).
class FakeRock : public engine::CharacterBody {
public:
    FakeRock() : engine::CharacterBody("Rock") {
        add_to_group("pushable_rocks");
        set_physics_process(false);
    }
};

// The loaded height is in hundredths of a metre, held as a 32-bit pattern: 4294967196 - 4294967296
// = -100, so -1.0 m. The box's top is at local y 0, which makes the surface height equal to the
// platform's own height.
json platform_record(const json& loaded = 4294967196, const json& door = DOOR) {
    json record = {{"res", 406},
                   {"pos", {0, HOME, 0}},
                   {"props", {{"0x10", loaded}, {"0x14", 2}}},
                   {"boxes", json::array({raw_box(Vec3(-1, -0.3f, -1), Vec3(1, 0, 1))})}};
    // A null door leaves the key out of the record altogether instead of storing a null.
    if (!door.is_null()) record["door_resource"] = door;
    return record;
}

class WeightedPlatform : public WolfWorld {
protected:
    void SetUp() override {
        WolfWorld::SetUp();
        add_floor(50.0f, 3.0f, 50.0f);   // the ground beside the pit the platform sinks into
    }
    // The platform at (0, 0.5, 0), its door model and the door's solid body, both 3 m up the level.
    OriginalWeightedPlatform* add_platform(const json& record = platform_record()) {
        // The door and its body are in the scene before the platform is added and before the first
        // step, so the platform can find them whenever it looks.
        door = scene->add_new_child<Node3D>("Door");
        door->set_meta("original_resource", DOOR);
        door->set_position(Vec3(0, 0, 6));
        auto* solids = scene->add_new_child<Node3D>(OriginalWeightedPlatform::COLLISIONS_NODE);
        door_body = solids->add_new_child<StaticBody>("Door_407");
        // The model and the body carry the same id, the one the record's door_resource names, and
        // both have to rise together.
        door_body->set_meta("original_resource", DOOR);
        door_body->set_position(Vec3(0, 0, 6));
        auto made = std::make_unique<OriginalWeightedPlatform>();
        made->apply_settings({{"definition", record}});
        made->set_meta("original_resource", int64_t(406));
        platform = static_cast<OriginalWeightedPlatform*>(scene->add_child(std::move(made)));
        // The height is set here as well as in the record, so a platform given an empty record
        // also starts at HOME.
        platform->set_position(Vec3(0, HOME, 0));
        steps(1);
        return platform;
    }
    OriginalWeightedPlatform* platform = nullptr;
    Node3D* door = nullptr;
    StaticBody* door_body = nullptr;
};

TEST_F(WeightedPlatform, ASheepSinksItHalfWayTheWolfOrARockAllTheWayAndTheDoorRisesAsMuch) {
    enum What { NOTHING, SHEEP, ROCK, WOLF };
    struct Case {
        const char* what;
        What who;
        // Full travel is 0.5 - (-1.0) = 1.5 m; the sheep takes half of it, 0.5 - 0.75 = -0.25.
        float sunk;   // the platform's height once settled
    };
    const Case cases[] = {
        {"nothing", NOTHING, HOME}, {"a sheep", SHEEP, -0.25f}, {"a rock", ROCK, -1.0f}, {"the real wolf", WOLF, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // GoogleTest sets the world up once per test, so each case tears it down and builds a new
        // one; a load left from the case before would sink this platform too. The pointers from
        // the old world are invalid after this, and add_platform and add_wolf set them again.
        TearDown();
        SetUp();
        add_platform();
        ASSERT_TRUE(platform->usable);
        EXPECT_FLOAT_EQ(platform->loaded_height, -1.0f);
        // Each load starts level with the top and inside the box's 1 m half width.
        if (c.who == SHEEP) scene->add_new_child<FakeRidingSheep>()->set_position(Vec3(0.5f, HOME, 0));
        if (c.who == ROCK) scene->add_new_child<FakeRock>()->set_position(Vec3(0, HOME, -0.5f));
        if (c.who == WOLF) add_wolf(Vec3(0, HOME + 0.01f, 0));
        steps(240);   // 1.5 m at 0.6 m/s takes 150 steps
        EXPECT_NEAR(platform->height(), c.sunk, 1e-4f);
        EXPECT_NEAR(platform->surface_height(), c.sunk, 1e-4f);
        // The door started at y 0, so its height is the distance sunk: 0.75 m for the sheep and
        // 1.5 m for the rock or the wolf.
        EXPECT_NEAR(door->position().y, HOME - c.sunk, 1e-4f);
        EXPECT_NEAR(door_body->position().y, HOME - c.sunk, 1e-4f);
        if (c.who == WOLF) {
            // The wolf is a real moving body with its own step, so it gets a wider tolerance than
            // the platform.
            EXPECT_NEAR(wolf->global_position().y, c.sunk, 0.05f) << "the wolf rode it down";
        }
    }
}

TEST_F(WeightedPlatform, WhatCountsAsStandingOnIt) {
    // The platform has stepped once without a load, and nothing steps after that, so its top stays
    // at HOME while load_at is asked directly.
    add_platform();
    auto* sheep = scene->add_new_child<FakeRidingSheep>();
    struct Case {
        const char* what;
        Vec3 at;
        float rising;
        bool dead, carried;
        int load;
    };
    // The rows bracket each limit. With the box's edge at 1 m, a foot 0.3 m beyond it still counts
    // and one 0.4 m beyond does not. The height limit lies between 0.15 and 0.2 m above the top,
    // and the upward speed limit between 0.5 and 0.6 m/s.
    const Case cases[] = {
        {"on the top", Vec3(0, HOME, 0), 0.0f, false, false, 1},
        {"its foot over the edge", Vec3(1.3f, HOME, 0), 0.0f, false, false, 1},
        {"beside it", Vec3(1.4f, HOME, 0), 0.0f, false, false, 0},
        {"beyond the far side", Vec3(0, HOME, -1.4f), 0.0f, false, false, 0},
        {"0.15 m above the top", Vec3(0, HOME + 0.15f, 0), 0.0f, false, false, 1},
        {"0.2 m above the top", Vec3(0, HOME + 0.2f, 0), 0.0f, false, false, 0},
        {"rising at 0.5 m/s", Vec3(0, HOME, 0), 0.5f, false, false, 1},
        {"jumping off at 0.6 m/s", Vec3(0, HOME, 0), 0.6f, false, false, 0},
        {"dead", Vec3(0, HOME, 0), 0.0f, true, false, 0},
        {"carried", Vec3(0, HOME, 0), 0.0f, false, true, 0},
    };
    for (const Case& c : cases) {
        sheep->set_position(c.at);
        sheep->velocity = Vec3(0, c.rising, 0);
        sheep->is_dead = c.dead;
        // Any node would do as the carrier here; the scene is simply one that exists.
        sheep->carrier = c.carried ? scene : nullptr;
        EXPECT_EQ(platform->load_at(*sheep), c.load) << c.what;
    }
}

TEST_F(WeightedPlatform, TheLoadedHeightIsASigned32BitValueAndABadOneLeavesItStill) {
    struct Case {
        json loaded;
        bool usable;
        float height;
    };
    // 4294967196 and -100 are the same 32 bits and give the same height. 2147483647 is the largest
    // signed value and stays positive. 4294967296 needs a 33rd bit, so it is refused rather than
    // wrapped to 0, as are text and fractions.
    const Case cases[] = {
        {4294967196, true, -1.0f}, {-100, true, -1.0f}, {2147483647, true, 21474836.47f},
        {4294967296, false, 0.0f}, {"low", false, 0.0f}, {1.5, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loaded.dump());
        TearDown();
        SetUp();
        add_platform(platform_record(c.loaded));
        EXPECT_EQ(platform->usable, c.usable);
        if (c.usable) {
            EXPECT_FLOAT_EQ(platform->loaded_height, c.height);
        }
        // The rock matters for the refused values: without a load the platform would stay at HOME
        // anyway, and the height check would prove nothing.
        auto* rock = scene->add_new_child<FakeRock>();
        rock->set_position(Vec3(0, HOME, 0));
        steps(10);
        if (!c.usable) {
            EXPECT_FLOAT_EQ(platform->height(), HOME);
        }
    }
}

TEST_F(WeightedPlatform, WithoutARecordOrAFirstBoxItWarnsAndStaysPut) {
    // This record is complete apart from its empty box list, so the missing first box alone makes
    // it unusable.
    json boxless = platform_record();
    boxless["boxes"] = json::array();
    for (const json& record : {json::object(), boxless}) {
        SCOPED_TRACE(record.dump());
        TearDown();
        SetUp();
        add_platform(record);
        // A load that would sink a usable platform by 0.1 m in these ten steps.
        scene->add_new_child<FakeRock>()->set_position(Vec3(0, HOME, 0));
        steps(10);
        EXPECT_FALSE(platform->usable);
        EXPECT_FLOAT_EQ(platform->height(), HOME);
        EXPECT_FLOAT_EQ(door->position().y, 0.0f);
    }
}

TEST_F(WeightedPlatform, WithoutItsDoorItMovesAlone) {
    // No node carries id 999; the fixture's door has 407, so it has to stay at 0 while the
    // platform sinks.
    add_platform(platform_record(4294967196, 999));
    auto* rock = scene->add_new_child<FakeRock>();
    rock->set_position(Vec3(0, HOME, 0));
    steps(30);
    // 30 steps at 0.6 m/s sink it 0.3 m, which leaves 0.1 m of margin.
    EXPECT_LT(platform->height(), HOME - 0.2f);
    EXPECT_FLOAT_EQ(door->position().y, 0.0f);
    // The checkpoint's restore puts it back; the load takes over again.
    platform->set_height(HOME);
    EXPECT_FLOAT_EQ(platform->height(), HOME);
    // The rock was left wherever the sinking put it, so it is set on the restored top again to
    // count as a load on the next step.
    rock->set_position(Vec3(0, HOME, 0));
    steps(1);
    EXPECT_LT(platform->height(), HOME);
}

}  // namespace
}  // namespace wolf_test
