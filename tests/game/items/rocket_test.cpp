// The rocket ridden by the real wolf: how long its fuel lasts cruising and boosting, the knocks that
// wear it and those that do not, the flight box that holds the rider and refuses a start outside it,
// a use in flight that takes out only the rocket's record, and a death in flight that still respawns.
#include "held_tools_fixture.h"

namespace items_test {
namespace {

class Rocket : public ToolWorld {
protected:
    RocketItem* held_rocket(const nlohmann::json& fields) { return held(rocket(fields)); }
    // Steps while the rocket flies, at most `limit`; the steps flown after the mount.
    int fly(RocketItem* item, int limit, const std::function<void()>& each = {}) {
        int flown = 0;
        for (int i = 0; i < limit && item->flying(); ++i) {
            const bool mounted = item->mount_remaining <= 0.0;
            steps(1);
            if (mounted) ++flown;
            if (each) each();
        }
        return flown;
    }
};

TEST_F(Rocket, TenSecondsOfFuelLastTenSecondsCruisingAndFiveBoosting) {
    for (const bool boosted : {false, true}) {
        SCOPED_TRACE(boosted ? "boosted" : "cruising");
        RocketItem* item = held_rocket({{"fuel_seconds", 10.0}, {"original_scene", "assets/items/rocket/worn"}});
        ASSERT_TRUE(item->use_item(*wolf).success);
        EXPECT_EQ(wolf->current_clip(), RocketItem::WOLF_MOUNT);
        if (boosted) play(engine::InputScript().press(0, "run"));
        const int flown = fly(item, 60 * 20);
        EXPECT_NEAR(flown / 60.0, boosted ? 5.0 : 10.0, 2.0 / 60.0);
        EXPECT_FALSE(item->flying());
        EXPECT_TRUE(item->spent);
        EXPECT_EQ(wolf->current_state(), WolfState::FALL);
        EXPECT_FALSE(wolf->takeovers().active_rocket);
        if (boosted) play(engine::InputScript().release(0, "run"));
        // Spent: hidden after its crash, home again 3 s later.
        steps(int((ROCKET_CRASH_CLIP + RocketItem::HOME_AFTER_CRASH) * 60) + 2);
        EXPECT_FALSE(item->spent);
        EXPECT_TRUE(item->available());
        EXPECT_FLOAT_EQ(item->fuel, 10.0f);
        wolf->set_global_position(Vec3(0, 0.01f, 0));
        wolf->set_skeleton_yaw(0.0f);
        steps(120);
        scene->remove_child(item);
    }
}

TEST_F(Rocket, ScrapingAWallCostsNothingAndHittingItHeadOnWearsTheRocketOut) {
    // A tall wall 1 m to the wolf's right along +z, and one across its way 44 m ahead.
    add_box(Vec3(-1.5f, 20, 20), Vec3(0.5f, 30, 40), "SideWall");
    add_box(Vec3(0, 20, 44), Vec3(10, 30, 0.5f), "EndWall");
    RocketItem* item = held_rocket({{"original_scene", ""}});
    ASSERT_TRUE(item->use_item(*wolf).success);
    fly(item, 120, [] {});
    ASSERT_TRUE(item->flying());
    // Cruising at 6 m/s, 0.4 m/s of it into the side wall.
    const float into = 0.4f / 6.0f;
    item->heading = -std::asin(into);
    item->flight_speed = 6.0f;
    int scrapes = 0;
    for (int i = 0; i < 180 && item->flying(); ++i) {
        steps(1);
        item->turn_rate = 0.0f;
        item->heading = -std::asin(into);
        if (wolf->get_slide_collision_count() > 0) ++scrapes;
    }
    EXPECT_GT(scrapes, 30);
    EXPECT_FLOAT_EQ(item->health, 2.0f);
    // Head on at 12 m/s: 2.0 of health lasts about 0.17 s of contact.
    item->heading = 0.0f;
    play(engine::InputScript().press(0, "run"));
    int contact = 0;
    for (int i = 0; i < 600 && item->flying(); ++i) {
        steps(1);
        if (wolf->get_slide_collision_count() > 0 && wolf->global_position().z > 42.0f) ++contact;
    }
    EXPECT_FALSE(item->flying());
    EXPECT_FLOAT_EQ(item->health, 0.0f);
    EXPECT_NEAR(contact / 60.0, 2.0 / 12.0, 2.0 / 60.0);
}

TEST_F(Rocket, TheFlightBoxHoldsTheRiderAndRefusesAStartOutsideIt) {
    const nlohmann::json bounds = {{"position", {-5, -1, -5}}, {"size", {10, 6, 10}}};
    RocketItem* item = held_rocket({{"original_scene", ""}, {"flight_bounds", bounds}, {"has_flight_bounds", true}});
    wolf->set_global_position(Vec3(0, 0.01f, 8));   // outside
    steps(2);
    EXPECT_FALSE(item->use_item(*wolf).success);
    EXPECT_FALSE(item->flying());
    wolf->set_global_position(Vec3(0, 0.01f, 0));
    steps(2);
    ASSERT_TRUE(item->use_item(*wolf).success);
    float highest = 0.0f, farthest = 0.0f;
    fly(item, 60 * 6, [&] {
        const Vec3 p = wolf->global_position();
        highest = std::max(highest, p.y);
        farthest = std::max({farthest, std::abs(p.x), std::abs(p.z)});
    });
    EXPECT_LE(highest, 5.0f + 1e-3f);   // the launch climb too
    EXPECT_GT(highest, 4.5f);
    EXPECT_LE(farthest, 5.0f + 1e-3f);
}

TEST_F(Rocket, AUseInFlightTakesOutOnlyTheRocketsRecord) {
    DynamiteItem* stick = place_dynamite("stick", Vec3(30, 0, 30));
    steps(1);
    ASSERT_TRUE(inventory->add_item(stick->record(), stick, false));
    RocketItem* item = held_rocket({{"original_scene", ""}});
    ASSERT_TRUE(inventory->state.has("rocket"));
    ASSERT_TRUE(item->use_item(*wolf).success);
    steps(60);
    ASSERT_TRUE(item->flying());
    EXPECT_TRUE(inventory->use_selected());
    EXPECT_FALSE(item->flying());
    EXPECT_FALSE(inventory->state.has("rocket"));
    EXPECT_TRUE(inventory->state.has("stick"));
}

TEST_F(Rocket, ADeathInFlightStillEndsInTheRespawn) {
    RocketItem* item = held_rocket({{"original_scene", ""}});
    int respawns = 0;
    wolf->respawned().connect([&] { ++respawns; });
    ASSERT_TRUE(item->use_item(*wolf).success);
    steps(60);
    ASSERT_TRUE(item->flying());
    wolf->set_state(WolfState::BLAST_DEATH);
    EXPECT_FALSE(item->flying());
    EXPECT_EQ(wolf->current_state(), WolfState::BLAST_DEATH);
    for (int i = 0; i < 60 * 10 && respawns == 0; ++i) steps(1);
    EXPECT_EQ(respawns, 1);
}


TEST_F(Rocket, StartedInTheAirItSkipsTheMountAndAReleasedTurnEasesOff) {
    RocketItem* item = held_rocket({{"original_scene", ""}});
    wolf->set_global_position(Vec3(0, 6, 0));
    steps(1);
    ASSERT_FALSE(wolf->is_on_floor());
    ASSERT_TRUE(item->use_item(*wolf).success);
    EXPECT_DOUBLE_EQ(item->mount_remaining, 0.0);
    EXPECT_EQ(wolf->current_clip(), RocketItem::WOLF_IGNITE);
    steps(60);
    // Steering right for a second turns at the limit, 90 degrees a second...
    play(engine::InputScript().press(0, "move_right"));
    steps(60);
    EXPECT_NEAR(item->turn_rate, -RocketItem::TURN_LIMIT, 1e-4f);
    // ...and let go, the turn falls back to nothing at 180 degrees a second squared: half a second.
    play(engine::InputScript().release(0, "move_right"));
    int easing = 0;
    while (std::abs(item->turn_rate) > 0.0f && easing < 120) {
        steps(1);
        ++easing;
    }
    EXPECT_NEAR(easing / 60.0, 0.5, 1.5 / 60.0);
}

}  // namespace
}  // namespace items_test
