// The level environment flying the wolf a board threw, with the real wolf: contacts in the first
// tenth of a second do not end the flight, the flight ends in FALL at 1.024 s, a respawn ends it, and
// the movement lock the flight found is the one it leaves.
#include <cmath>

#include "../player/water_fixture.h"
#include "seesaw_fixture.h"

namespace wolf_test {
namespace {

class Flight : public SeesawWorld {
protected:
    void SetUp() override {
        SeesawWorld::SetUp();
        add_floor();
        add_wolf(Vec3(0, 0.01f, 0));
        auto made = std::make_unique<OriginalLevelEnvironment>();
        environment = static_cast<OriginalLevelEnvironment*>(scene->add_child(std::move(made)));
        steps(10);
        ASSERT_TRUE(wolf->is_on_floor());
    }
    // A throw of the wolf from where it stands through `middle` to `end` (world points).
    void throw_wolf(Vec3 middle, Vec3 end) {
        environment->launch(*wolf, {raw_point(Vec3(0)), raw_point(middle), raw_point(end)});
        ASSERT_TRUE(environment->player_launching());
        ASSERT_TRUE(wolf->seesaw_launching);
    }
    OriginalLevelEnvironment* environment = nullptr;
};

TEST_F(Flight, AFlightInTheOpenEndsInFallAt1024sWithNoVelocity) {
    throw_wolf(Vec3(3, 4, 0), Vec3(6, 6, 0));   // still rising at its end
    EXPECT_EQ(wolf->current_clip(), "jump");
    EXPECT_TRUE(wolf->tutorial_movement_locked());
    const int flight_steps = int(std::ceil(OriginalLevelEnvironment::FLIGHT_TIME * 60.0));   // 62
    steps(flight_steps - 1);
    EXPECT_TRUE(environment->player_launching());
    steps(1);
    EXPECT_FALSE(environment->player_launching());
    EXPECT_FALSE(wolf->seesaw_launching);
    EXPECT_EQ(wolf->current_state(), WolfState::FALL);
    EXPECT_NEAR(glm::length(wolf->global_position() - Vec3(6, 6, 0)), 0.0f, 0.02f);
    EXPECT_FALSE(wolf->tutorial_movement_locked());
}

TEST_F(Flight, AWallTouchedInTheFirstTenthOfASecondDoesNotEndItLaterItDoes) {
    add_box(Vec3(0.5f, 1, 0), Vec3(0.1f, 1, 1), "Wall");   // steep, right beside the wolf
    throw_wolf(Vec3(3, 1, 0), Vec3(6, 0, 0));
    steps(6);   // 0.1 s
    EXPECT_TRUE(environment->player_launching());
    int more = 0;
    while (environment->player_launching() && more < 60) {
        steps(1);
        ++more;
    }
    EXPECT_EQ(more, 1);   // the first contact after 0.1 s
    EXPECT_EQ(wolf->current_state(), WolfState::FALL);
    EXPECT_LT(wolf->global_position().x, 0.5f);
}

TEST_F(Flight, ARespawnEndsTheFlightAndTheLockItFoundIsTheLockItLeaves) {
    throw_wolf(Vec3(3, 4, 0), Vec3(6, 0, 0));
    steps(10);
    wolf->respawn_at_checkpoint();
    steps(1);
    EXPECT_FALSE(environment->player_launching());
    EXPECT_FALSE(wolf->seesaw_launching);
    EXPECT_FALSE(wolf->tutorial_movement_locked());
    // A tutorial that held the wolf still holds it once the flight is over.
    steps(60);
    wolf->set_tutorial_movement_locked(true);
    throw_wolf(Vec3(1, 3, 0), Vec3(2, 2, 0));
    steps(70);
    EXPECT_FALSE(environment->player_launching());
    EXPECT_TRUE(wolf->tutorial_movement_locked());
}

}  // namespace
}  // namespace wolf_test
