// The real wolf frozen in the real level environment's freezing water is taken by the real frozen
// river, drifted down its nodes to the crane and set down on the shore, where its water mode begins
// the break-out; the crane's end gives it back its controls.
#include "mechanics/original_frozen_river.h"
#include "water_fixture.h"

namespace wolf_test {
namespace {

using woolbane::OriginalFrozenRiver;
using Phase = woolbane::OriginalFrozenWater::ShorePhase;

inline nlohmann::json raw_point(Vec3 w) { return nlohmann::json::array({w.x * 100.0f, -w.y * 100.0f, -w.z * 100.0f}); }

class FrozenRiverWithWolf : public WaterWorld {};

TEST_F(FrozenRiverWithWolf, TheRiverCarriesTheFrozenWolfToTheCraneAndSetsItOnTheShore) {
    // The pool (top at 0, 20 m across) and a shore at x 40; the crane stands so that it sets the wolf
    // down at (40, 0.3, 0).
    add_box(Vec3(40, -0.5f, 0), Vec3(10, 0.5f, 10), "Shore");
    add_wolf(Vec3(40, 0.01f, 0), test_clips(0.3f, {{"frozen_float", 1.0f}, {"frozen_shake_start", 0.5f}, {"frozen_shake", 1.0f},
                                                  {"frozen_break", 0.75f}, {"frozen_shiver", 1.0f}}));
    add_environment({water_box(Vec3(-10, -10, -10), Vec3(10, 0, 10), WaterZone::FREEZING)});
    auto* crane = scene->add_new_child<Node3D>("Crane_9");
    crane->set_global_position(Vec3(40.0f - 1.4f, 0.3f, 3.16f));
    const nlohmann::json file = {
        {"crane", {{"res", 9}}},
        {"water", nlohmann::json::array({{{"min", raw_point(Vec3(-10, 0, 10))}, {"max", raw_point(Vec3(10, -10, -10))}}})},
        {"trajectory", nlohmann::json::array({raw_point(Vec3(0, -1, 0)), raw_point(Vec3(0, -1, -4)), raw_point(Vec3(6, -1, -6))})}};
    auto made = std::make_unique<OriginalFrozenRiver>();
    made->apply_settings({{"data", file}, {"sounds", nlohmann::json::object()}});
    auto* river = static_cast<OriginalFrozenRiver*>(scene->add_child(std::move(made)));
    steps(30);

    drop_at(Vec3(0, -1.0f, 0), Vec3(0.0f));
    steps(2);
    ASSERT_TRUE(swim().frozen.frozen);
    ASSERT_TRUE(river->owns(*wolf)) << "the water mode handed the frozen wolf to the river";
    steps(60);
    EXPECT_NEAR(wolf->global_position().z, -1.5f, 0.1f) << "the river, not the float, moves it";
    EXPECT_FALSE(wolf->cinematic_controls_locked());
    for (int i = 0; i < 600 && river->crane_cargo.get() != wolf; ++i) steps(1);
    ASSERT_EQ(river->crane_cargo.get(), wolf);
    EXPECT_TRUE(wolf->cinematic_controls_locked());
    for (int i = 0; i < 10 && river->owns(*wolf); ++i) steps(1);
    EXPECT_FALSE(river->owns(*wolf));
    EXPECT_FALSE(wolf->cinematic_controls_locked());
    steps(20);
    EXPECT_EQ(swim().frozen.shore_phase, Phase::GROUND) << "set down, it waits in its shore block";
    EXPECT_NEAR(wolf->global_position().x, 40.0f, 0.05f);
    EXPECT_NEAR(wolf->global_position().z, 0.0f, 0.05f);
    EXPECT_TRUE(wolf->is_on_floor());
}

}  // namespace
}  // namespace wolf_test
