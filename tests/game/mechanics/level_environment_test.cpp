// The level environment with the real wolf: its water records and their faults, water_at and
// over_water on the faces of a box and far above it, the piranhas' paths, their attack and bite on a
// diving wolf, and the fixed death camera.
#include <cmath>

#include <nlohmann/json.hpp>

#include "contracts/blast_target.h"
#include "engine/core/log.h"
#include "models/original_cinematic_actor.h"
#include "../player/water_fixture.h"

namespace wolf_test {
namespace {

using nlohmann::json;
using woolbane::OriginalCinematicActor;
using woolbane::PiranhaSchool;

TEST(WaterRecords, ABadRecordIsDroppedWithAWarningNamingItsIndexAndTheOthersKept) {
    struct Case {
        const char* label;
        json record;
        bool kept;
        int64_t flags;
    };
    const Case cases[] = {
        {"good", {{"min", {-100, -50, -100}}, {"max", {100, 300, 100}}, {"flags", 16777216}}, true, 16777216},
        {"no flags", {{"min", {0, 0, 0}}, {"max", {10, 10, 10}}}, true, 0},
        {"flat box", {{"min", {0, 5, 0}}, {"max", {10, 5, 10}}}, true, 0},
        {"two numbers", {{"min", {0, 0}}, {"max", {10, 10, 10}}}, false, 0},
        {"text corner", {{"min", {0, "a", 0}}, {"max", {10, 10, 10}}}, false, 0},
        {"no max", {{"min", {0, 0, 0}}}, false, 0},
        {"inverted", {{"min", {0, 20, 0}}, {"max", {10, 10, 10}}}, false, 0},
        {"bad flags", {{"min", {0, 0, 0}}, {"max", {10, 10, 10}}, {"flags", 1.5}}, false, 0},
        {"not a record", json::array({1, 2}), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const json rules = {{"water", json::array({{{"min", {0, 0, 0}}, {"max", {1, 1, 1}}}, c.record})}};
        LogCapture log;
        const auto water = OriginalLevelEnvironment::read_water(rules, "lvl/data/environment.json");
        ASSERT_EQ(water.size(), c.kept ? 2u : 1u);
        if (c.kept) {
            EXPECT_EQ(water[1].flags, c.flags);
            EXPECT_EQ(log.count(LogLevel::Warning), 0);
        } else {
            EXPECT_TRUE(log.contains(LogLevel::Warning, "lvl/data/environment.json: water[1]"));
        }
    }
    LogCapture log;
    EXPECT_TRUE(OriginalLevelEnvironment::read_water(json::object(), "e.json").empty());
    EXPECT_TRUE(log.contains(LogLevel::Warning, "e.json: water"));
}

class Environment : public WaterWorld {
protected:
    // A pool 10 m across, top at y = 0, bottom at -6; a second one beside it; flat ground around.
    void SetUp() override {
        WaterWorld::SetUp();
        add_box(Vec3(0, -6.5f, 0), Vec3(40, 0.5f, 40), "PoolFloor");
        add_wolf(Vec3(20, 0.01f, 0));
        add_box(Vec3(20, -3.0f, 0), Vec3(5, 3.0f, 5), "Bank");
        wolf->set_global_position(Vec3(20, 0.01f, 0));
        add_environment({deep, other});
        steps(30);
    }
    OriginalCinematicActor* add_piranha(const std::string& name, Vec3 at, const WaterZone& zone) {
        auto* fish = scene->add_new_child<OriginalCinematicActor>(name);
        fish->set_global_position(at);
        environment->school.add(*fish, zone);
        return fish;
    }
    // The wolf dives into the deep pool (no plunge) and waits there.
    void dive_in() { swimming_at(Vec3(0, -2.0f, 0)); }

    const WaterZone deep = water_box(Vec3(-5, -6, -5), Vec3(5, 0, 5));
    const WaterZone other = water_box(Vec3(-30, -6, -5), Vec3(-20, 0, 5));
};

TEST_F(Environment, WaterHoldsOnEveryFaceAndOverWaterHoldsHighAbove) {
    struct Case {
        Vec3 point;
        bool in_water;
        bool over_water;
    };
    for (const Case c : {Case{Vec3(0, -3, 0), true, true}, Case{Vec3(5, 0, -5), true, true},
                         Case{Vec3(-5, -6, 5), true, true}, Case{Vec3(0, 0.01f, 0), false, true},
                         Case{Vec3(0, 500, 0), false, true}, Case{Vec3(0, -6.01f, 0), false, false},
                         Case{Vec3(5.01f, -3, 0), false, false}, Case{Vec3(-25, -1, 0), true, true}}) {
        SCOPED_TRACE(testing::Message() << c.point.x << " " << c.point.y << " " << c.point.z);
        EXPECT_EQ(environment->water_at(c.point).has_value(), c.in_water);
        EXPECT_EQ(environment->over_water(c.point), c.over_water);
    }
    EXPECT_EQ(*environment->water_at(Vec3(-25, -1, 0)), other);
}

TEST_F(Environment, PiranhaPathsStayInTheirBoxAndNeverGoNaN) {
    // A box too small for a 7 m swim: the last of the thirty draws is used.
    const WaterZone small = water_box(Vec3(-1, -6, -1), Vec3(1, 0, 1));
    OriginalCinematicActor* fish = add_piranha("Piranhas_1", Vec3(0, -1, 0), small);
    EXPECT_NEAR(fish->global_position().y, 0.0f, 1e-5f);   // it starts at the top
    PiranhaSchool::Fish& record = environment->school.fish.back();
    int leaps = 0;
    for (int i = 0; i < 300; ++i) {
        environment->school.pick_target(record, true);
        leaps += record.leaping;
        const Vec3 t = record.target;
        ASSERT_TRUE(std::isfinite(t.x) && std::isfinite(t.y) && std::isfinite(t.z));
        EXPECT_TRUE(t.x >= -1 && t.x <= 1 && t.z >= -1 && t.z <= 1);
        EXPECT_TRUE(t.y <= -2.0f + 1e-4f && t.y >= -4.0f - 1e-4f);
        ASSERT_EQ(record.points.size(), record.leaping ? 4u : 2u);
        if (record.leaping) {
            EXPECT_NEAR(record.points[1].y, -0.5f, 1e-5f);
            EXPECT_NEAR(record.points[2].y, -0.5f, 1e-5f);
        }
        EXPECT_NEAR(record.duration, PiranhaSchool::path_length(record.points) / PiranhaSchool::SPEED, 1e-6);
    }
    EXPECT_GT(leaps, 50);
    EXPECT_LT(leaps, 150);
    // A leap whose target is its start has no direction: no NaN, and it rises only to leap there.
    const Vec3 spot(0.5f, -3, 0.5f);
    const std::vector<Vec3> leap = PiranhaSchool::leap_path(spot, spot, 0.0f);
    ASSERT_EQ(leap.size(), 4u);
    for (const Vec3& p : leap) {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_NEAR(p.x, spot.x, 1e-6f);
        EXPECT_NEAR(p.z, spot.z, 1e-6f);
    }
    EXPECT_NEAR(leap[1].y, -0.5f, 1e-6f);
    // A 20 m leap skims 7.5 m, runs 5 m under the top and dives the last 7.5 m.
    const std::vector<Vec3> long_leap = PiranhaSchool::leap_path(Vec3(0, -3, 0), Vec3(20, -3, 0), 0.0f);
    EXPECT_NEAR(long_leap[1].x, 7.5f, 1e-4f);
    EXPECT_NEAR(long_leap[2].x, 12.5f, 1e-4f);
    // A path that goes nowhere leaves the piranha where it is.
    const Vec3 here(0.5f, -3, 0.5f);
    for (const auto& points : {std::vector<Vec3>{here, here}, std::vector<Vec3>{here, here, here, here}}) {
        size_t segment = 9;
        const Vec3 at = PiranhaSchool::point_along(points, 2.0, &segment);
        EXPECT_EQ(at, here);
        EXPECT_LT(segment, points.size() - 1);
    }
}

TEST_F(Environment, TheBiteComesASecondAfterEnteringAndOnlyTheFirstPiranhaAttacks) {
    OriginalCinematicActor* first = add_piranha("Piranhas_1", Vec3(-2, -3, 0), deep);
    OriginalCinematicActor* second = add_piranha("Piranhas_2", Vec3(2, -3, 0), deep);
    dive_in();
    ASSERT_TRUE(environment->attack.has_value());
    EXPECT_EQ(environment->attack->fish, 0u);
    EXPECT_FALSE(environment->attack->biting);
    const Vec3 second_before = second->global_position();
    int t = 0;
    while (!wolf->is_dying() && t < 120) {
        steps(1);
        ++t;
    }
    EXPECT_NEAR(swim().elapsed, 1.0, 1.5 * DT);
    EXPECT_EQ(wolf->current_state(), WolfState::DULO_DEATH);
    EXPECT_EQ(wolf->death_animation_override, "piranha_death");
    ASSERT_TRUE(environment->attack->biting);
    steps(10);
    EXPECT_EQ(first->global_position(), wolf->global_position());
    EXPECT_NE(second->global_position(), second_before);   // the other one swims on
    // The respawn ends the attack.
    wolf->respawn_at_checkpoint();
    steps(1);
    EXPECT_FALSE(environment->attack.has_value());
}

TEST_F(Environment, LeavingTheWaterBeforeTheBiteEndsTheAttack) {
    add_piranha("Piranhas_1", Vec3(-2, -3, 0), deep);
    dive_in();
    ASSERT_TRUE(environment->attack.has_value());
    steps(20);
    // Out of the water, onto the bank.
    swim().leave(*wolf);
    wolf->set_global_position(Vec3(20, 0.01f, 0));
    wolf->set_state(WolfState::IDLE);
    steps(2);
    EXPECT_FALSE(environment->attack.has_value());
    steps(90);
    EXPECT_FALSE(wolf->is_dying());
}

TEST_F(Environment, TheBiteWaitsWhileAMovieHoldsTheWolfAndLeavesItsLockAlone) {
    add_piranha("Piranhas_1", Vec3(-2, -3, 0), deep);
    dive_in();
    wolf->set_cinematic_controls_locked(true);
    steps(120);
    EXPECT_FALSE(wolf->is_dying());
    EXPECT_TRUE(wolf->cinematic_controls_locked());
    ASSERT_TRUE(environment->attack.has_value());
    EXPECT_FALSE(environment->attack->biting);
    // Its clock in the water runs on once the wolf moves again; then the bite comes.
    wolf->set_cinematic_controls_locked(false);
    for (int i = 0; i < 70 && !environment->attack->biting; ++i) steps(1);
    EXPECT_TRUE(environment->attack->biting);
    EXPECT_EQ(wolf->current_state(), WolfState::DULO_DEATH);
}

// Stands in for a carried sheep: what the water does to it.
class CarriedStandIn : public Node3D, public woolbane::BlastTarget {
public:
    CarriedStandIn() : Node3D("Sheep") {}
    void on_blast(const Vec3&) override { ++blasts; }
    int blasts = 0;
};

TEST_F(Environment, ACarriedSheepDrownsInAnyWaterEvenWithoutPiranhas) {
    auto* sheep = scene->add_new_child<CarriedStandIn>();
    wolf->carried_sheep = sheep;
    dive_in();
    EXPECT_GE(sheep->blasts, 1);
    EXPECT_FALSE(environment->attack.has_value());
    EXPECT_FALSE(wolf->is_dying());
    wolf->carried_sheep.reset();
}

TEST_F(Environment, TheDeathCameraLooksFromBehindTheWolfOrFromTheBestPlaceLeft) {
    wolf->set_global_position(Vec3(0, -2, 0));
    wolf->set_skeleton_yaw(0.0f);   // facing +z
    const Vec3 target(0, -1.4f, 0);
    // Open water all round: 4 m straight behind and 1.6 m up.
    const Vec3 open = *environment->clear_death_camera(target);
    EXPECT_NEAR(open.x, 0.0f, 1e-4f);
    EXPECT_NEAR(open.z, -4.0f, 1e-4f);
    EXPECT_NEAR(open.y, target.y + 1.6f, 1e-4f);
    // A wall 2 m behind: the clear place beside the wolf, 45 degrees round, comes first.
    auto* wall = add_box(Vec3(0, 0, -2.5f), Vec3(0.5f, 5, 0.5f), "Wall");
    steps(1);
    const Vec3 beside = *environment->clear_death_camera(target);
    EXPECT_NEAR(glm::length(beside - target), std::sqrt(16.0f + 1.6f * 1.6f), 1e-3f);
    EXPECT_GT(std::abs(beside.x), 1.0f);
    wall->queue_free();
    // Shut in on every side: 0.5 m above the target.
    add_box(target, Vec3(5, 5, 5), "Rock");
    steps(1);
    const Vec3 shut = *environment->clear_death_camera(target);
    EXPECT_NEAR(glm::length(shut - (target + Vec3(0, 0.5f, 0))), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace wolf_test
