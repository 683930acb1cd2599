// The guard against the real wolf on a small fixture level: a walking wolf is seen, chased and
// caught, dies, respawns at its checkpoint, and the guard is back home standing guard; a wolf that
// sneaks behind the guard passes unseen.
#include "actors/dulo_rules.h"
#include "actors/original_dulo.h"
#include "game/player/wolf_fixture.h"
#include "guard_fixture.h"

namespace guard_test {
namespace {

class GuardScenario : public wolf_test::WolfWorld {
protected:
    void SetUp() override {
        WolfWorld::SetUp();
        // The guard's rig and files live in the actors' fixture; the test wolf needs no files of its own.
        ASSERT_TRUE(engine::ResourceFS::init(testing_support::fixture("actors")));
        add_floor();
    }
    // The guard at home at `at` facing `yaw`, watching the whole field.
    OriginalDulo* add_guard(const Vec3& at, float yaw) {
        auto made = std::make_unique<OriginalDulo>();
        made->visual_scene = RIG_SCENE;
        made->rules_path = RULES_FILE;
        made->audio_path = SOUNDS_FILE;
        made->set_meta("original_resource", int64_t(100));
        guard = static_cast<OriginalDulo*>(scene->add_child(std::move(made)));
        guard->set_position(at);
        guard->set_yaw(yaw);
        steps(40);   // snapped, home taken, the start clip played
        EXPECT_TRUE(guard->initialized);
        return guard;
    }
    OriginalDulo* guard = nullptr;
};

TEST_F(GuardScenario, AWalkingWolfIsSeenChasedCaughtAndRespawnsWhileTheGuardGoesHome) {
    add_wolf(Vec3(0, 0.01f, 0));
    wolf->checkpoint_position = Vec3(20, 0.01f, 20);
    steps(40);
    add_guard(Vec3(0, 0, -12), 0.0f);   // 12 m ahead of the wolf, facing it
    const Vec3 home = guard->home;
    bool chased = false, caught = false, died = false;
    wolf_test::InputScript walk;
    walk.press(0, "move_forward");     // forward is -z: toward the guard
    play(walk);
    for (int i = 0; i < 600 && !caught; ++i) {
        steps(1);
        chased = chased || guard->state == State::CHASE;
        caught = guard->state == State::CATCH;
    }
    ASSERT_TRUE(chased);
    ASSERT_TRUE(caught);
    input().release_all();
    int respawned = 0;
    wolf->respawned().connect(scene, [&] { ++respawned; });
    for (int i = 0; i < 600 && !respawned; ++i) {
        steps(1);
        died = died || wolf->current_state() == WolfState::DULO_DEATH;
    }
    EXPECT_TRUE(died);
    ASSERT_EQ(respawned, 1);
    EXPECT_NEAR(wolf->global_position().x, 20.0f, 0.05f);
    EXPECT_NEAR(wolf->global_position().z, 20.0f, 0.05f);
    EXPECT_EQ(guard->state, State::GUARD);
    EXPECT_NEAR(glm::length(guard->global_position() - home), 0.0f, 0.01f);
    EXPECT_EQ(guard->clip, "head2");
    // The wolf is back, far from the guard and still: no new chase.
    steps(60);
    EXPECT_EQ(guard->state, State::GUARD);
}

TEST_F(GuardScenario, ASneakingWolfBehindTheGuardIsNotSeen) {
    add_wolf(Vec3(0, 0.01f, 0));
    steps(40);
    add_guard(Vec3(0, 0, -6), engine::PI);   // facing away from the wolf
    wolf_test::InputScript sneak;
    sneak.press(0, "move_forward").press(0, "sneak");
    play(sneak);
    steps(60);   // 2.5 m/s for a second: from 6 m to about 3.5 m behind it
    EXPECT_EQ(wolf->current_state(), WolfState::SNEAK);
    EXPECT_EQ(guard->state, State::GUARD);
    input().release_all();
    // The same approach at a walk is heard.
    wolf_test::InputScript walk;
    walk.press(0, "move_forward");
    play(walk);
    steps(20);
    EXPECT_TRUE(guard->state == State::CHASE || guard->state == State::CATCH);
}

}  // namespace
}  // namespace guard_test
