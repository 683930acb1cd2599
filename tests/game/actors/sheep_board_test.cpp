// A sheep and the things that move it besides its own legs: a seesaw board's hop and its arc, a board
// that bears a grazing sheep while it tilts, and the perfume's trail that only the nearest sheep follows.
#include <cmath>
#include <string>
#include <vector>

#include "contracts/flight_arc.h"
#include "actors/sheep_flights.h"
#include "contracts/sheep_seesaw.h"
#include "engine/audio/audio_player_3d.h"
#include "sheep_fixture.h"

namespace guard_test {
namespace {

// A board lying flat at `top` under every point, tilted or not as a test says.
class FakeBoard : public engine::Node3D, public woolbane::SheepSeesaw {
public:
    FakeBoard() : engine::Node3D("Board") { add_to_group(SheepSeesaw::GROUP); }
    bool covers(const Vec3&, float) const override { return true; }
    float surface_height(const Vec3&) const override { return top; }
    Vec3 slide_velocity() const override { return tilt; }
    bool free_tilt() const override { return false; }
    float sheep_surface_height(const engine::Node&) const override { return top; }
    bool sliding_board() const override { return sliding; }
    Vec3 up_axis() const override { return Vec3(0, 1, 0); }
    void register_landing(engine::Node&, float speed) override { landings.push_back(speed); }
    float top = 0.0f;
    Vec3 tilt{0.0f};
    bool sliding = false;
    std::vector<float> landings;
};

class SheepBoard : public SheepWorld {};

TEST_F(SheepBoard, AStompHopsTheSheepThreeMetresUpAndBackWithinTheFlightTime) {
    OriginalSheep* sheep = add_real_sheep(Vec3(10, 0, 10));
    auto* board = static_cast<FakeBoard*>(level->add_child(std::make_unique<FakeBoard>()));
    board->set_position(Vec3(10, 0, 10));
    steps(3);
    const float start = sheep->global_position().y;
    sheep->launch_from_seesaw(*board, {}, false);
    ASSERT_TRUE(sheep->in_seesaw_flight());
    EXPECT_EQ(sheep->flock_phase, "launched");
    float peak = start;
    int flight = 0;
    while (sheep->in_seesaw_flight() && flight < 120) {
        steps(1);
        ++flight;
        peak = std::max(peak, sheep->global_position().y);
    }
    EXPECT_NEAR(peak - start, woolbane::SheepFlights::HOP_HEIGHT, 0.05f);
    EXPECT_LE(flight, int(std::ceil(woolbane::SheepFlights::FLIGHT_TIME * 60.0)) + 1);
    EXPECT_EQ(sheep->flock_phase, "idle");
    EXPECT_NEAR(sheep->global_position().y, start, 0.05f);
    // A second launch while flying, dead or carried does nothing; so does one on a lost sheep.
    sheep->lose("crush");
    sheep->launch_from_seesaw(*board, {}, false);
    EXPECT_FALSE(sheep->in_seesaw_flight());
}

TEST_F(SheepBoard, AFlightStopsWhereItMeetsAWallInsteadOfSlidingAlongIt) {
    OriginalSheep* sheep = add_real_sheep(Vec3(0, 0, 0));
    auto* board = static_cast<FakeBoard*>(level->add_child(std::make_unique<FakeBoard>()));
    board->top = -5.0f;   // far below: the sheep is clear of it at once
    add_box(Vec3(1.6f, 2.0f, 0.0f), Vec3(0.1f, 2.0f, 2.0f), "Wall");
    steps(3);
    sheep->launch_from_seesaw(*board, {}, false);
    ASSERT_TRUE(sheep->in_seesaw_flight());
    // Sideways and up into the wall: the arc would pass x = 2 at its top, 1.5 m up.
    woolbane::FlightArc& arc = *sheep->seesaw_arc;
    arc.middle = arc.start + Vec3(2.0f, 1.5f, 0.0f);
    arc.end = arc.start + Vec3(4.0f, 0.0f, 0.0f);
    const woolbane::FlightArc flown = arc;
    Vec3 before{0.0f}, aimed{0.0f};
    int step = 0;
    while (sheep->in_seesaw_flight() && step < 120) {
        before = sheep->global_position();
        ++step;
        aimed = flown.point(float(std::min(step / 60.0 / woolbane::SheepFlights::FLIGHT_TIME, 1.0)));
        steps(1);
    }
    ASSERT_FALSE(sheep->in_seesaw_flight());
    ASSERT_LT(step, 60) << "the flight ended at the wall, not at its end";
    const Vec3 moved = sheep->global_position() - before;
    const Vec3 meant = aimed - before;
    // The last step went straight toward its point and stopped short of it at the wall.
    EXPECT_LT(glm::length(glm::cross(moved, glm::normalize(meant))), 1e-3f);
    EXPECT_LT(glm::length(moved), glm::length(meant));
    EXPECT_LT(sheep->global_position().x, 1.5f - woolbane::OriginalSheep::BOX_HALF_EXTENTS.x + 0.01f);
    EXPECT_EQ(sheep->flock_phase, "idle");
}

TEST_F(SheepBoard, AnIdleSheepRidesABoardWithoutDriftingAndGetsItsFloorSettingBack) {
    OriginalSheep* sheep = add_real_sheep(Vec3(10, 0, 10));
    auto* board = static_cast<FakeBoard*>(level->add_child(std::make_unique<FakeBoard>()));
    board->top = 0.5f;
    steps(3);
    const uint32_t layers = sheep->platform_floor_layers;
    sheep->rest_on_seesaw(*board);
    EXPECT_EQ(sheep->platform_floor_layers, 0u);
    EXPECT_NEAR(sheep->global_position().y, 0.502f, 1e-4f);
    const Vec3 on = sheep->global_position();
    sheep->velocity = Vec3(1.0f, 0.0f, 0.0f);   // a nudge the board's own rule must undo
    steps(30);
    EXPECT_LT(std::hypot(sheep->global_position().x - on.x, sheep->global_position().z - on.z), 1e-4f);
    EXPECT_EQ(sheep->seesaw_support.get(), board);
    // The board drops away: the sheep leaves it and its setting comes back as it was.
    board->top = -5.0f;
    steps(2);
    EXPECT_EQ(sheep->seesaw_support.get(), nullptr);
    EXPECT_EQ(sheep->platform_floor_layers, layers);
}

TEST_F(SheepBoard, OnlyTheNearestSheepFollowsAPerfumesTrail) {
    OriginalSheep* near_sheep = add_real_sheep(Vec3(0, 0, 2));
    OriginalSheep* far_sheep = add_real_sheep(Vec3(0, 0, -4.5f));
    // Both smell it; its reach of 4 m draws only the near one by plain steering.
    FakeLure* perfume = add_lure(Kind::PERFUME, Vec3(0, 0, 0), 4.0f);
    perfume->smell = [](const Vec3& p) { return std::hypot(p.x, p.z) < 5.0f; };
    steps(2);
    EXPECT_EQ(near_sheep->flock_phase.rfind("scent_", 0), 0u) << near_sheep->flock_phase;
    EXPECT_NE(far_sheep->flock_phase.rfind("scent_", 0), 0u) << far_sheep->flock_phase;
    EXPECT_EQ(far_sheep->attraction_target.get(), nullptr);
    const Vec3 far_at = far_sheep->global_position();
    std::vector<std::string> phases;
    for (int i = 0; i < 400; ++i) {
        steps(1);
        if (phases.empty() || phases.back() != near_sheep->flock_phase) phases.push_back(near_sheep->flock_phase);
        ASSERT_FALSE(near_sheep->sheep_audio()->is_playing());
    }
    std::string seen;
    for (const std::string& p : phases) seen += p + " ";
    SCOPED_TRACE(seen);
    EXPECT_EQ(phases.front(), "scent_turn");
    EXPECT_NE(std::find(phases.begin(), phases.end(), "scent_walk"), phases.end());
    EXPECT_GT(perfume->reports, 0);
    EXPECT_LT(glm::length(far_sheep->global_position() - far_at), 1e-3f);
    EXPECT_LE(std::hypot(near_sheep->global_position().x, near_sheep->global_position().z),
              woolbane::OriginalSheepScent::ARRIVAL + 0.05f);
}

}  // namespace
}  // namespace guard_test
