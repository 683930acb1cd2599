// The real board, the real pushable rock and the real sheep together, built and stepped by the real
// level environment: a rock dropped on one end of the board throws the sheep on the other end along
// that side's arc.
#include <cmath>

#include "../actors/sheep_fixture.h"
#include "mechanics/original_level_environment.h"
#include "mechanics/original_pushable_rock.h"
#include "mechanics/original_seesaw.h"

namespace guard_test {
namespace {

using woolbane::OriginalLevelEnvironment;
using woolbane::OriginalPushableRock;
using woolbane::OriginalSeesaw;

class SeesawSheep : public SheepWorld {};

TEST_F(SeesawSheep, ARockDroppedOnOneEndThrowsTheSheepOnTheOtherAlongItsArc) {
    // A board along x, 4 m long, its pivot 0.5 m up and its top at 0.7 m; the positive end's bodies
    // fly over to (8, 0, 0) through a top 5 m up.
    const Vec3 top(4, 5, 0), end(8, 0, 0);
    const json rules = {
        {"water", json::array()},
        {"seesaw",
         {{"res", 12},
          {"pos", {0, 0.5, 0}},
          {"boxes", json::array({box(Vec3(-2, -0.2f, -0.6f), Vec3(2, 0.2f, 0.6f))})},
          {"props", {{"0x24", 20}}},
          {"trajectories", json::array({nullptr, json::array({raw(Vec3(0)), raw(top), raw(end)})})}}}};
    auto* environment = static_cast<OriginalLevelEnvironment*>(level->add_child(std::make_unique<OriginalLevelEnvironment>()));
    environment->build_seesaws(*level, rules, json::object(), "test");
    ASSERT_EQ(environment->boards().size(), 1u);
    OriginalSeesaw* board = environment->boards()[0];
    EXPECT_EQ(board->name(), "OriginalSeesaw");
    OriginalSheep* sheep = add_real_sheep(Vec3(1.5f, 0.75f, 0));
    steps(30);
    ASSERT_FALSE(sheep->in_seesaw_flight());
    EXPECT_EQ(sheep->seesaw_support.get(), board);
    EXPECT_NEAR(sheep->global_position().y, board->sheep_surface_height(*sheep) + 0.002f, 1e-3f);

    // The rock falls onto the negative end.
    auto rock = std::make_unique<OriginalPushableRock>();
    rock->apply_settings({{"definition", {{"res", 5}, {"box", box(Vec3(-0.4f), Vec3(0.4f))}, {"props", {{"0x4", 1}}}}}});
    auto* boulder = static_cast<OriginalPushableRock*>(level->add_child(std::move(rock)));
    boulder->set_global_position(Vec3(-1.5f, 3.0f, 0));
    int waited = 0;
    while (!sheep->in_seesaw_flight() && waited < 120) {
        steps(1);
        ++waited;
    }
    ASSERT_TRUE(sheep->in_seesaw_flight()) << "the rock never threw the sheep";
    EXPECT_GT(board->tilt, -board->max_negative - 1.0f);
    EXPECT_NEAR(glm::length(sheep->seesaw_arc->middle - top), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(sheep->seesaw_arc->end - end), 0.0f, 1e-4f);
    EXPECT_EQ(boulder->seesaw_support.get(), board);   // the rock stays on its end
    float peak = sheep->global_position().y;
    for (int i = 0; i < 80 && sheep->in_seesaw_flight(); ++i) {
        steps(1);
        peak = std::max(peak, sheep->global_position().y);
    }
    EXPECT_FALSE(sheep->in_seesaw_flight());
    EXPECT_GT(peak, 4.0f);
    EXPECT_GT(sheep->global_position().x, 6.0f);
}

}  // namespace
}  // namespace guard_test
