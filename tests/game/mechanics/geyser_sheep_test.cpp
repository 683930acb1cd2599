// The real sheep through a whirlpool: taken when it wades in (its own step off, no collision, its
// attraction forgotten), hidden, thrown up the output where it hovers at 25/40 of the line, and let
// go when the output stops: its step and collision back and a fresh idle, then it falls to the ground.
#include "../actors/sheep_fixture.h"
#include "../mechanics/seesaw_fixture.h"
#include "mechanics/original_geyser_network.h"
#include "models/original_cinematic_actor.h"

namespace guard_test {
namespace {

using woolbane::OriginalGeyserNetwork;
using wolf_test::raw;
using wolf_test::raw_box;

class GeyserSheep : public SheepWorld {
protected:
    OriginalGeyserNetwork* add_network() {
        level->add_new_child<engine::Node3D>("Whirlpool_5")->set_position(Vec3(0, 1, 0));
        level->add_new_child<engine::Node3D>("Geyser_6")->set_position(Vec3(10, 0, 0));
        const json records = json::array(
            {{{"class_name", "Whirlpool"}, {"res", 5}, {"class_id", 186}, {"output", 6},
              {"detect", json::array({raw_box(Vec3(-2, -1, -2), Vec3(2, 3, 2))})}},
             {{"class_name", "Geyser"}, {"res", 6}, {"class_id", 73},
              {"detect", json::array({raw_box(Vec3(9, -1, -1), Vec3(11, 12, 1))})},
              {"trajectory", json::array({raw(Vec3(10, 0, 0)), raw(Vec3(10, 10, 0))})},
              {"wolf_trajectory", json::array({raw(Vec3(10, 0, 0)), raw(Vec3(10, 10, 0))})}}});
        auto made = std::make_unique<OriginalGeyserNetwork>();
        made->set_data(records, "geysers.json");
        return static_cast<OriginalGeyserNetwork*>(level->add_child(std::move(made)));
    }
};

TEST_F(GeyserSheep, ASheepThatWadesIntoTheWhirlpoolComesUpTheOtherOutputAndLandsWithAFreshIdle) {
    OriginalSheep* sheep = add_real_sheep(Vec3(0, 0.05f, 0));
    steps(5);
    const uint32_t layer = sheep->collision_layer();
    ASSERT_NE(layer, 0u);
    OriginalGeyserNetwork* network = add_network();
    steps(1);
    ASSERT_NE(network->passenger(sheep), nullptr);
    EXPECT_FALSE(sheep->is_physics_processing());
    EXPECT_EQ(sheep->collision_layer(), 0u);
    const std::string held_clip = sheep->visual()->idle_clip;
    EXPECT_TRUE(held_clip == "torna4" || held_clip == "walk2") << held_clip;
    // 1.5 s of waiting, the whirl, 1.3 s drawn in, the settling, then out of the output.
    int out = 0;
    while (!network->jet(sheep) && out < 600) {
        steps(1);
        ++out;
    }
    ASSERT_NE(network->jet(sheep), nullptr);
    EXPECT_GT(out, 90 + 78 - 2);
    EXPECT_TRUE(sheep->visible());
    EXPECT_NEAR(sheep->global_position().x, 10.0f, 0.01f);
    steps(240);
    EXPECT_NEAR(sheep->global_position().y, 6.25f, 0.05f);   // hovering
    // The output spouts 5 s after a whirlpool's transit, then lets the sheep go.
    int spout = 0;
    while (network->jet(sheep) && spout < 200) {
        steps(1);
        ++spout;
    }
    EXPECT_NEAR(240 + spout, 300, 2);
    EXPECT_TRUE(sheep->is_physics_processing());
    EXPECT_EQ(sheep->collision_layer(), layer);
    EXPECT_NE(sheep->visual()->idle_clip, held_clip);
    steps(120);
    EXPECT_LT(sheep->global_position().y, 0.3f);   // fell back to the ground
}

}  // namespace
}  // namespace guard_test
