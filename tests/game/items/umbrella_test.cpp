// The umbrella on the real wolf: the slow fall from a height, the floating jumps from the ground and in
// the air, a rise that meets a ceiling, the tutorial lock, the walk, and the closing that hands the
// wolf back to its own movement.
#include "held_tools_fixture.h"

namespace items_test {
namespace {

// Drives the umbrella through its phases on the real wolf by using the item and pressing keys,
// then checks the wolf's speed, height, clip and state. Using it once starts the opening and using
// it again starts the closing, and both take time, so the tests step until the phase they need
// before going on. A jump from the ground passes through JUMP_START before RISE, one in the air
// goes straight to RISE, and both end back in OPEN.
class Umbrella : public ToolWorld {
protected:
    UmbrellaItem* open_umbrella() {
        UmbrellaItem* item = held(umbrella());
        // Returns with the opening still under way; a caller that needs it fully open waits for
        // OPEN itself.
        EXPECT_TRUE(item->use_item(*wolf).success);
        return item;
    }
    // Steps until the umbrella is in `phase`, at most `limit` steps; the steps taken.
    int steps_until_phase(UmbrellaItem* item, const std::string& phase, int limit = 300) {
        int n = 0;
        // The phase is looked at before stepping, so an umbrella already there costs 0 steps. If
        // the phase never comes, the result equals the limit.
        while (item->phase() != phase && n < limit) {
            steps(1);
            ++n;
        }
        return n;
    }
    float vertical_speed() const { return wolf->velocity.y; }
};

TEST_F(Umbrella, OpenedInTheAirTheWolfFallsAtMostFiveMetresASecond) {
    UmbrellaItem* item = held(umbrella());
    wolf->set_global_position(Vec3(0, 20, 0));
    steps(1);
    ASSERT_TRUE(item->use_item(*wolf).success);
    EXPECT_EQ(item->phase(), UmbrellaItem::OPENING);
    EXPECT_EQ(wolf->current_clip(), UmbrellaItem::wolf_clip(UmbrellaItem::OPEN_AIR));
    float fastest = 0.0f;
    // From 20 m, three seconds at 5 m/s or less cover at most 15 m, so the wolf is still falling
    // when the loop ends; the three seconds after it bring the landing.
    for (int i = 0; i < 180 && !wolf->is_on_floor(); ++i) {
        steps(1);
        // Downward speed is negative, so the smallest value is the fastest fall. The two checks
        // below want it between 4.9 and 5 m/s: held to the limit, yet reaching it.
        fastest = std::min(fastest, vertical_speed());
    }
    EXPECT_GE(fastest, -5.0f - 1e-4f);
    EXPECT_LT(fastest, -4.9f);
    steps(60 * 3);
    ASSERT_TRUE(wolf->is_on_floor());
    EXPECT_EQ(item->phase(), UmbrellaItem::OPEN);   // landing does not close it
    EXPECT_EQ(wolf->current_clip(), UmbrellaItem::wolf_clip(UmbrellaItem::STAND));
    EXPECT_NEAR(wolf->safe_position().y, wolf->global_position().y, 1e-4f);
}

TEST_F(Umbrella, FloatingJumpsRiseTwoMetresFromTheGroundAndOneInTheAir) {
    UmbrellaItem* item = open_umbrella();
    steps_until_phase(item, UmbrellaItem::OPEN);
    steps(2);
    const float ground = wolf->global_position().y;
    press("jump");
    steps(1);
    EXPECT_EQ(item->phase(), UmbrellaItem::JUMP_START);
    EXPECT_LE(steps_until_phase(item, UmbrellaItem::RISE), int(UMBRELLA_CROUCH_CLIP * 60) + 1);
    // 0.3118 s to the top, 2.0 m up.
    const int rise = steps_until_phase(item, UmbrellaItem::OPEN);
    // 1277 / 4096 is 0.3118 s, or 18.7 steps; the tolerance of a step and a half accepts 18 to 20.
    EXPECT_NEAR(rise / 60.0, 1277.0 / 4096.0, 1.5 / 60.0);
    EXPECT_NEAR(wolf->global_position().y - ground, 2.0f, 0.05f);
    // A press in the air: 1.0 m more in 0.3499 s.
    const float top = wolf->global_position().y;
    press("jump");
    steps(1);
    EXPECT_EQ(item->phase(), UmbrellaItem::RISE);
    // The step that read the press was already spent rising, so it is added here; on the ground
    // that step went to the crouch. 1433 / 4096 is 0.3499 s, about 21 steps.
    const int air_rise = 1 + steps_until_phase(item, UmbrellaItem::OPEN);
    EXPECT_NEAR(air_rise / 60.0, 1433.0 / 4096.0, 1.5 / 60.0);
    EXPECT_NEAR(wolf->global_position().y - top, 1.0f, 0.1f);
    EXPECT_EQ(wolf->current_clip(), UmbrellaItem::wolf_clip(UmbrellaItem::GLIDE));
}

TEST_F(Umbrella, ARiseThatMeetsACeilingEndsAtOnce) {
    add_box(Vec3(0, 2.2f, 0), Vec3(3, 0.2f, 3), "Ceiling");   // underside 2.0 m up
    UmbrellaItem* item = open_umbrella();
    steps_until_phase(item, UmbrellaItem::OPEN);
    press("jump");
    steps(1);
    steps_until_phase(item, UmbrellaItem::RISE);
    const int rise = steps_until_phase(item, UmbrellaItem::OPEN);
    // The bound is about 0.282 s, so the rise must end within 16 steps where a free one takes
    // about 19. The wolf's head meets the underside well before its feet have climbed 2 m.
    EXPECT_LT(rise / 60.0, 1277.0 / 4096.0 - 0.03);
    EXPECT_EQ(wolf->current_clip(), UmbrellaItem::wolf_clip(UmbrellaItem::GLIDE));
}

TEST_F(Umbrella, UnderTheTutorialLockItGlidesButNeitherWalksNorJumps) {
    UmbrellaItem* item = held(umbrella());
    wolf->set_tutorial_movement_locked(true);
    wolf->set_global_position(Vec3(0, 6, 0));
    steps(1);
    ASSERT_TRUE(item->use_item(*wolf).success);
    // Forward is held from the start and jump is pressed half a second in. From 6 m, one second at
    // 5 m/s or less leaves the wolf in the air for the whole script.
    play(engine::InputScript().press(0, "move_forward").press(30, "jump").release(31, "jump"));
    const Vec3 from = wolf->global_position();
    float fastest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        steps(1);
        fastest = std::min(fastest, vertical_speed());
    }
    EXPECT_GE(fastest, -5.0f - 1e-4f);
    EXPECT_NE(item->phase(), UmbrellaItem::RISE);
    EXPECT_NEAR(wolf->global_position().x, from.x, 1e-3f);
    EXPECT_NEAR(wolf->global_position().z, from.z, 1e-3f);
    EXPECT_LT(wolf->global_position().y, from.y - 1.0f);
    // It still closes.
    ASSERT_TRUE(item->use_item(*wolf).success);
    EXPECT_EQ(item->phase(), UmbrellaItem::CLOSING);
}

TEST_F(Umbrella, OpenItWalksSlowlyAndClosedTheWolfMovesByItself) {
    UmbrellaItem* item = open_umbrella();
    steps_until_phase(item, UmbrellaItem::OPEN);
    play(engine::InputScript().press(0, "move_forward"));
    // Two steps let the walk begin before the start point is taken, so the 60 steps measure its
    // steady 2.5 m/s.
    steps(2);
    const Vec3 from = wolf->global_position();
    steps(60);
    Vec3 moved = wolf->global_position() - from;
    moved.y = 0.0f;
    EXPECT_NEAR(glm::length(moved), 2.5f, 0.1f);
    EXPECT_EQ(wolf->current_state(), WolfState::WALK);
    EXPECT_EQ(wolf->current_clip(), UmbrellaItem::wolf_clip(UmbrellaItem::WALK));
    // Let go before closing, so the wolf is standing when it closes and ends in IDLE instead of
    // walking on.
    play(engine::InputScript().release(0, "move_forward"));
    steps(2);
    ASSERT_TRUE(item->use_item(*wolf).success);
    EXPECT_EQ(wolf->current_clip(), UmbrellaItem::wolf_clip(UmbrellaItem::CLOSE_GROUND));
    steps_until_phase(item, UmbrellaItem::CLOSED);
    EXPECT_FALSE(item->is_active());
    EXPECT_EQ(wolf->current_state(), WolfState::IDLE);
    // Closed, a jump is the wolf's own.
    press("jump");
    steps(4);
    EXPECT_EQ(item->phase(), UmbrellaItem::CLOSED);
    // Off the ground after only four steps, with the umbrella still CLOSED: the jump did not go
    // through the umbrella's crouch and rise.
    EXPECT_GT(wolf->global_position().y, 0.05f);
}

}  // namespace
}  // namespace items_test
