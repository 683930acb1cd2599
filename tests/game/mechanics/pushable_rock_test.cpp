// The pushable rock and the snowball with the real wolf and its staged actions: the push direction,
// the push's speed and the wolf that follows exactly, a rock blocked by its zones, crushing only in a
// free fall, a rock without a usable box, and the snowball's growth and checkpoint record.
#include <cmath>

#include "contracts/rock_movie_director.h"
#include "engine/core/log.h"
#include "mechanics/original_pushable_rock.h"
#include "mechanics/original_snowball.h"
#include "seesaw_fixture.h"

namespace wolf_test {
namespace {

using woolbane::OriginalPushableRock;
using woolbane::OriginalSnowball;

json rock_record(float radius, json props = {{"0x4", 1}, {"0x8", 1}}, json zones = json::array()) {
    return {{"res", 41}, {"box", raw_box(Vec3(-radius), Vec3(radius))}, {"props", std::move(props)}, {"push_zones", std::move(zones)}};
}

class Rocks : public WolfWorld {
protected:
    void SetUp() override {
        WolfWorld::SetUp();
        add_floor();
        add_wolf(Vec3(0, 0.01f, 0), test_clips(0.3f, {{"push_start", 0.2f}, {"push_loop", 1.0f}, {"push_end", 0.2f}}), false);
        steps(5);
    }
    template <typename Rock = OriginalPushableRock>
    Rock* add_rock(Vec3 at, const json& record) {
        auto made = std::make_unique<Rock>();
        made->apply_settings({{"definition", record}});
        auto* rock = static_cast<Rock*>(scene->add_child(std::move(made)));
        rock->set_global_position(at);
        return rock;
    }
    // The wolf starts pushing with the action key held; the push has begun once "push_start" ends.
    void start_push(OriginalPushableRock& rock) {
        InputScript s;
        s.press(0, "action");
        play(s);
        ASSERT_TRUE(rock.can_interact(*wolf));
        ASSERT_TRUE(rock.interact(*wolf));
        for (int i = 0; i < 30 && !rock.pushing_actor.get(); ++i) steps(1);
        ASSERT_EQ(rock.pushing_actor.get(), wolf);
        ASSERT_EQ(wolf->push_target.get(), &rock);
    }
};

TEST_F(Rocks, ThePushGoesAlongTheLargerOffsetAndAlongZWhenTheyAreEqual) {
    struct Case {
        bool x, z;
        Vec3 offset;
        Vec3 direction;
    };
    const Case cases[] = {
        {true, true, Vec3(1, 0, 0.5f), Vec3(1, 0, 0)},  {true, true, Vec3(-0.2f, 0, 0.5f), Vec3(0, 0, 1)},
        {true, true, Vec3(1, 0, 1), Vec3(0, 0, 1)},     {true, true, Vec3(-1, 0, -1), Vec3(0, 0, -1)},
        {false, true, Vec3(1, 0, 0.5f), Vec3(0, 0, 1)}, {true, false, Vec3(0.2f, 0, -1), Vec3(1, 0, 0)},
        {true, true, Vec3(0, 1, 0), Vec3(0, 0, 0)},
    };
    OriginalPushableRock* rock = add_rock(Vec3(20, 0.5f, 0), rock_record(0.5f));
    for (const Case& c : cases) {
        rock->record.push_x = c.x;
        rock->record.push_z = c.z;
        EXPECT_EQ(rock->push_direction_for(c.offset), c.direction) << c.offset.x << " " << c.offset.z;
    }
    // Neither flag: it cannot be pushed at all.
    OriginalPushableRock* fixed = add_rock(Vec3(1.2f, 0.5f, 0), rock_record(0.5f, {{"0x4", 0}, {"0x8", 0}}));
    steps(2);
    EXPECT_FALSE(fixed->can_interact(*wolf));
}

TEST_F(Rocks, APushReaches15MetresASecondAfter0p1875sAndTheWolfMovesExactlyWithTheRock) {
    OriginalPushableRock* rock = add_rock(Vec3(1.2f, 0.5f, 0), rock_record(0.5f));
    steps(2);
    start_push(*rock);
    EXPECT_EQ(rock->push_direction, Vec3(1, 0, 0));
    EXPECT_EQ(wolf->current_clip(), "push_loop");
    const int ramp = int(std::ceil(OriginalPushableRock::PUSH_SPEED / OriginalPushableRock::PUSH_ACCELERATION / DT));   // 12
    steps(ramp - 1);
    EXPECT_LT(rock->push_speed, OriginalPushableRock::PUSH_SPEED);
    steps(1);
    EXPECT_FLOAT_EQ(rock->push_speed, OriginalPushableRock::PUSH_SPEED);
    for (int i = 0; i < 20; ++i) {
        const Vec3 rock_before = rock->global_position(), wolf_before = wolf->global_position();
        steps(1);
        const Vec3 moved = rock->global_position() - rock_before, followed = wolf->global_position() - wolf_before;
        EXPECT_NEAR(moved.x, OriginalPushableRock::PUSH_SPEED * DT, 1e-3f);
        EXPECT_NEAR(followed.x, moved.x, 1e-4f);
        EXPECT_NEAR(followed.z, moved.z, 1e-4f);
    }
    // Letting go of the key ends the push with "push_end".
    InputScript s;
    s.release(0, "action");
    play(s);
    steps(1);
    EXPECT_EQ(rock->pushing_actor.get(), nullptr);
    EXPECT_EQ(wolf->push_target.get(), nullptr);
    EXPECT_EQ(wolf->current_clip(), "push_end");
}

TEST_F(Rocks, ARockAtTheEndOfItsZonesHoldsTheWolfStillWhileItKeepsPushing) {
    // The zone ends 0.2 m beyond the rock's far side.
    OriginalPushableRock* rock =
        add_rock(Vec3(1.2f, 0.5f, 0), rock_record(0.5f, {{"0x4", 1}, {"0x8", 1}}, json::array({raw_box(Vec3(-5, -1, -3), Vec3(1.9f, 3, 3))})));
    steps(2);
    start_push(*rock);
    steps(90);
    // It stops where the cube of its radius would leave the zone.
    const Vec3 rock_at = rock->global_position(), wolf_at = wolf->global_position();
    EXPECT_LT(rock_at.x, 1.9f + 0.5f);
    EXPECT_GT(rock_at.x, 1.9f + 0.5f - OriginalPushableRock::PUSH_SPEED * DT - 1e-3f);
    steps(30);
    EXPECT_NEAR(glm::length(rock->global_position() - rock_at), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(wolf->global_position() - wolf_at), 0.0f, 1e-4f);
    EXPECT_EQ(rock->pushing_actor.get(), wolf);
}

TEST_F(Rocks, OnlyAFallingRockWithABoxCrushesTheWolfUnderIt) {
    struct Case {
        const char* label;
        Vec3 start;
        json record;
        bool crushed;
        int warnings;
    };
    const Case cases[] = {
        {"falling onto it", Vec3(0, 4, 0), rock_record(0.8f), true, 0},
        {"falling beside it", Vec3(2.5f, 4, 0), rock_record(0.8f), false, 0},
        {"no box", Vec3(0, 4, 0), json{{"res", 9}, {"props", {{"0x4", 1}}}}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        wolf->respawn_at_checkpoint();
        wolf->set_global_position(Vec3(0, 0.01f, 0));
        steps(3);
        LogCapture log;
        OriginalPushableRock* rock = add_rock(c.start, c.record);
        if (c.warnings) {
            EXPECT_FLOAT_EQ(rock->radius, OriginalPushableRock::DEFAULT_RADIUS);
        }
        bool crushed = false;
        for (int i = 0; i < 90 && !crushed; ++i) {
            steps(1);
            crushed = wolf->current_state() == WolfState::DULO_DEATH;
        }
        EXPECT_EQ(crushed, c.crushed);
        EXPECT_EQ(log.count(LogLevel::Warning), c.warnings);
        rock->queue_free();
        steps(1);
    }
}

TEST_F(Rocks, ASmallSnowballCrushesWithTheSizeItHasNotTheSizeOfItsRecord) {
    // Its record is a ball 2.4 m across; at a quarter of that, a wolf 0.8 m beside its path is safe,
    // and one right under it is not.
    struct Case {
        float beside;
        bool crushed;
    };
    for (const Case c : {Case{0.8f, false}, Case{0.0f, true}}) {
        SCOPED_TRACE(c.beside);
        wolf->respawn_at_checkpoint();
        wolf->set_global_position(Vec3(0, 0.01f, 0));
        steps(3);
        auto* ball = add_rock<OriginalSnowball>(Vec3(c.beside, 6.0f, 0), rock_record(1.2f));
        steps(1);   // it drops to the ground at the end of its first frame: put it back up
        ball->set_global_position(Vec3(c.beside, 4.0f, 0));
        bool crushed = false;
        for (int i = 0; i < 90 && !crushed; ++i) {
            steps(1);
            crushed = wolf->current_state() == WolfState::DULO_DEATH;
        }
        EXPECT_EQ(crushed, c.crushed);
        ball->queue_free();
        steps(1);
    }
}

// The level's director as the rock asks it for its movie; it refuses while `busy`.
class FakeDirector : public Node, public woolbane::RockMovieDirector {
public:
    FakeDirector() : Node(woolbane::RockMovieDirector::NODE_NAME) {}
    bool start_rock_movie(int64_t cine_id, Node&) override {
        asked.push_back(cine_id);
        return !busy;
    }
    std::vector<int64_t> asked;
    bool busy = false;
};

TEST_F(Rocks, ARockInItsTriggerAsksForTheMovieOfItsDeliveryAndKeepsAskingWhileRefused) {
    json record = rock_record(0.5f, {{"0x4", 1}, {"0x8", 1}, {"0x24", 7}, {"0x28", 3}});
    record["cine_trigger"] = json::array({raw_box(Vec3(18, -5, -2), Vec3(22, 5, 2))});
    OriginalPushableRock* rock = add_rock(Vec3(-10, 0.5f, 0), record);
    steps(3);
    EXPECT_FALSE(rock->try_native_cinematic());   // no director yet
    auto* director = static_cast<FakeDirector*>(scene->add_child(std::make_unique<FakeDirector>()));
    steps(3);
    EXPECT_TRUE(director->asked.empty());          // outside the trigger
    rock->set_global_position(Vec3(20, 0.5f, 0));
    director->busy = true;
    steps(3);
    EXPECT_EQ(director->asked, (std::vector<int64_t>{3, 3, 3}));
    rock->box_delivered = true;
    director->busy = false;
    EXPECT_TRUE(rock->try_native_cinematic());
    EXPECT_EQ(director->asked.back(), 7);
    rock->movie_active = true;
    EXPECT_FALSE(rock->try_native_cinematic());
}

TEST_F(Rocks, ASnowballRolledFor20sReaches819Of1024OfItsSizeWithItsBottomOnTheGround) {
    auto* ball = add_rock<OriginalSnowball>(Vec3(-40, 2.0f, 0), rock_record(1.0f));
    wolf->set_global_position(Vec3(-40.65f, 0.01f, 0));
    steps(3);   // it drops onto the ground at the end of its first frame
    EXPECT_FLOAT_EQ(ball->ball_scale, OriginalSnowball::MIN_SCALE);
    EXPECT_NEAR(ball->bottom(), 0.0f, 0.05f);
    start_push(*ball);
    for (int i = 0; i < 21 * 60 && ball->roll_seconds < OriginalSnowball::GROW_SECONDS; ++i) steps(1);
    steps(30);
    EXPECT_FLOAT_EQ(ball->ball_scale, OriginalSnowball::MAX_SCALE);
    EXPECT_FLOAT_EQ(ball->radius, OriginalSnowball::MAX_SCALE * ball->base_radius);
    EXPECT_NEAR(ball->bottom(), 0.0f, 0.05f);
    // The checkpoint record, and restores that clamp what they are given.
    const json saved = ball->capture_world_state();
    EXPECT_FLOAT_EQ(saved["scale"].get<float>(), OriginalSnowball::MAX_SCALE);
    struct Restore {
        json state;
        float scale;
        double seconds;
        bool moved;
    };
    for (const Restore& r : {Restore{{{"scale", 2}, {"roll_seconds", -5}}, OriginalSnowball::MAX_SCALE, 0.0, false},
                             Restore{{{"scale", 0.5}, {"roll_seconds", 7}, {"position", {1, 2, 3}}}, 0.5f, 7.0, true},
                             Restore{{{"position", {1e6, 0, 0}}}, OriginalSnowball::MIN_SCALE, 0.0, false}}) {
        ball->set_global_position(Vec3(5, 1, 5));
        ball->restore_world_state(r.state);
        EXPECT_FLOAT_EQ(ball->ball_scale, r.scale);
        EXPECT_DOUBLE_EQ(ball->roll_seconds, r.seconds);
        EXPECT_EQ(ball->global_position() == Vec3(1, 2, 3), r.moved);
        EXPECT_EQ(ball->pushing_actor.get(), nullptr);
    }
}

}  // namespace
}  // namespace wolf_test
