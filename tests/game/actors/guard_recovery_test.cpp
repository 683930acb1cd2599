// The pen guard's recovery of stray sheep with real sheep and a fake wolf: what it notices (motion,
// its wider cone, the zones), carrying two sheep and putting them down side by side, the disguised
// wolf fetched first and set down free, and a drop point it cannot reach.
#include "actors/original_dulo_sheep_recovery.h"
#include "sheep_fixture.h"

namespace guard_test {
namespace {

using woolbane::OriginalDuloSheepRecovery;

class GuardRecovery : public SheepWorld {
protected:
    // A pen guard at the origin facing +z; strays are fetched in front of it (z 2..20) unless they
    // stand in the pen's own corner (x 6..10), and are put down around (0, 0, -4).
    json recovery_rules() const {
        json rules = pen_rules();
        rules["green"] = json::array();
        rules["mode"] = DuloRules::PEN_GUARD;
        rules["catchable"] = json::array({box(Vec3(-10, -1, 2), Vec3(10, 3, 20))});
        rules["no_catch"] = json::array({box(Vec3(6, -1, 2), Vec3(10, 3, 20))});
        rules["put_sheep"] = json::array({box(Vec3(-1, -1, -5), Vec3(1, 1, -3))});
        return rules;
    }
    OriginalDuloSheepRecovery* add_recovery_guard(const json& rules) {
        add_wolf(Vec3(-30, 0, -30));
        add_guard(Vec3(0, 0, 0), 0.0f, rules);
        auto* recovery = dynamic_cast<OriginalDuloSheepRecovery*>(guard->sheep_recovery.get());
        EXPECT_NE(recovery, nullptr);
        return recovery;
    }
    // Lets the guard take its first look, nudges the actor by `by` and gives it 16 more looks.
    bool noticed_after_nudge(engine::Node3D* actor, const Vec3& by, OriginalDuloSheepRecovery* recovery) {
        steps(2);
        actor->set_global_position(actor->global_position() + by);
        for (int i = 0; i < 16 && !recovery->active(); ++i) steps(1);
        return recovery->active();
    }
    static Vec3 at_angle(float degrees, float distance) {
        const float a = degrees * engine::PI / 180.0f;
        return Vec3(-std::sin(a) * distance, 0, std::cos(a) * distance);
    }
    // Runs the recovery to its end, noting every clip the guard plays.
    std::vector<std::string> run_to_end(OriginalDuloSheepRecovery* recovery, int limit = 2400) {
        std::vector<std::string> clips;
        for (int i = 0; i < limit && recovery->active(); ++i) {
            if (clips.empty() || clips.back() != guard->clip) clips.push_back(guard->clip);
            steps(1);
        }
        return clips;
    }
};

TEST_F(GuardRecovery, ASheepIsNoticedWhenItMovesInsideTheWiderConeAndOutsideTheZonesItSkips) {
    struct Case {
        const char* name;
        Vec3 at;
        Vec3 nudge;
        bool fetched;
    };
    const Case cases[] = {
        {"2 mm at 20 degrees", at_angle(20, 8), Vec3(0.002f, 0, 0), true},
        {"2 mm at 25 degrees", at_angle(25, 8), Vec3(0.002f, 0, 0), false},
        {"standing still", at_angle(0, 8), Vec3(0), false},
        {"half a millimetre", at_angle(0, 8), Vec3(0.0005f, 0, 0), false},
        {"in no_catch", Vec3(8, 0, 12), Vec3(0.01f, 0, 0), false},
        {"outside catchable", at_angle(0, 25), Vec3(0.01f, 0, 0), false},
    };
    auto* recovery = add_recovery_guard(recovery_rules());
    ASSERT_NE(recovery, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OriginalSheep* sheep = add_real_sheep(c.at);
        EXPECT_EQ(noticed_after_nudge(sheep, c.nudge, recovery), c.fetched);
        recovery->reset();
        guard->enter(State::GUARD, "head2");
        sheep->queue_free();
        steps(1);
    }
}

TEST_F(GuardRecovery, TwoSheepAreCarriedTogetherAndPutDownSideBySide) {
    auto* recovery = add_recovery_guard(recovery_rules());
    ASSERT_NE(recovery, nullptr);
    OriginalSheep* first = add_real_sheep(Vec3(0, 0, 8));
    OriginalSheep* second = add_real_sheep(Vec3(2, 0, 8));
    ASSERT_TRUE(noticed_after_nudge(first, Vec3(0, 0, 0.01f), recovery));
    ASSERT_EQ(recovery->targets.size(), 2u);
    EXPECT_EQ(guard->state, State::INVESTIGATE);
    const std::vector<std::string> clips = run_to_end(recovery);
    const std::vector<std::string> expected = {"run2", "carry1a", "carry1b", "walk4", "carry3a", "carry1b",
                                               "walk5", "carry2a", "carry2b"};
    EXPECT_EQ(clips, expected);
    EXPECT_EQ(guard->state, State::RETURN_HOME);
    const Vec3 drop(0, 0, -4);
    EXPECT_NEAR(first->global_position().x, drop.x - 0.55f, 1e-3f);
    EXPECT_NEAR(second->global_position().x, drop.x + 0.55f, 1e-3f);
    EXPECT_NEAR(first->global_position().z, drop.z + 0.7f, 1e-3f);
    EXPECT_NEAR(second->global_position().z, drop.z + 0.7f, 1e-3f);
    EXPECT_FALSE(first->dulo_recovery_owner.get());
    EXPECT_NE(first->collision_layer(), 0u);
    // Set down beside the guard, they are not shoved aside as it walks home through them.
    steps(60);
    EXPECT_NEAR(first->global_position().x, drop.x - 0.55f, 1e-3f);
    EXPECT_FALSE(guard->has_collision_exception_with(first));
}

TEST_F(GuardRecovery, TheDisguisedWolfIsFetchedFirstAndSetDownFreeWithItsLock) {
    auto* recovery = add_recovery_guard(recovery_rules());
    ASSERT_NE(recovery, nullptr);
    wolf->costume_kind = "sheep";
    wolf->set_global_position(Vec3(1.5f, 0, 8));
    OriginalSheep* sheep = add_real_sheep(Vec3(0, 0, 8));
    ASSERT_TRUE(noticed_after_nudge(sheep, Vec3(0, 0, 0.01f), recovery));
    ASSERT_EQ(recovery->targets.size(), 2u);
    EXPECT_EQ(recovery->targets.front().get(), wolf);
    bool was_held_locked = false;
    for (int i = 0; i < 2400 && recovery->active(); ++i) {
        steps(1);
        if (!recovery->carried.empty() && recovery->carried.front().get() == wolf) was_held_locked = wolf->locked;
    }
    EXPECT_TRUE(was_held_locked);
    EXPECT_FALSE(wolf->locked);   // its lock before the pickup
    EXPECT_EQ(wolf->state, WolfState::IDLE);
    EXPECT_NEAR(wolf->global_position().x, -0.55f, 1e-3f);
    steps(60);   // the guard walks home, clear of it
    EXPECT_FALSE(guard->has_collision_exception_with(wolf));
}

TEST_F(GuardRecovery, ADropPointItCannotReachIsGivenUpAndEverythingPutDown) {
    json rules = recovery_rules();
    // The drop point lies inside a closed box of walls, and there are no routes.
    add_box(Vec3(0, 1.5f, -2), Vec3(3, 1.5f, 0.2f), "Wall");
    add_box(Vec3(0, 1.5f, -8), Vec3(3, 1.5f, 0.2f), "Wall");
    add_box(Vec3(-3, 1.5f, -5), Vec3(0.2f, 1.5f, 3), "Wall");
    add_box(Vec3(3, 1.5f, -5), Vec3(0.2f, 1.5f, 3), "Wall");
    auto* recovery = add_recovery_guard(rules);
    ASSERT_NE(recovery, nullptr);
    OriginalSheep* sheep = add_real_sheep(Vec3(0, 0, 8));
    ASSERT_TRUE(noticed_after_nudge(sheep, Vec3(0, 0, 0.01f), recovery));
    int returning = 0;
    for (int i = 0; i < 1200 && recovery->active(); ++i) {
        steps(1);
        if (recovery->phase == "return") ++returning;
    }
    EXPECT_FALSE(recovery->active());
    EXPECT_NEAR(returning * DT, OriginalDuloSheepRecovery::STALL_GIVE_UP, 1.0);
    EXPECT_EQ(guard->state, State::RETURN_HOME);
    EXPECT_TRUE(recovery->carried.empty());
    EXPECT_FALSE(sheep->dulo_recovery_owner.get());
    EXPECT_NE(sheep->collision_layer(), 0u);
}

TEST_F(GuardRecovery, AKnockoutDropsWhatTheGuardCarries) {
    auto* recovery = add_recovery_guard(recovery_rules());
    ASSERT_NE(recovery, nullptr);
    OriginalSheep* sheep = add_real_sheep(Vec3(0, 0, 8));
    ASSERT_TRUE(noticed_after_nudge(sheep, Vec3(0, 0, 0.01f), recovery));
    for (int i = 0; i < 1200 && recovery->carried.empty(); ++i) steps(1);
    ASSERT_FALSE(recovery->carried.empty());
    guard->on_rock_crush(nullptr);
    steps(1);
    EXPECT_FALSE(recovery->active());
    EXPECT_FALSE(sheep->dulo_recovery_owner.get());
    EXPECT_EQ(guard->state, State::STUNNED);
}

TEST_F(GuardRecovery, ASlowGuardFetchesAtWalkingPaceAndAFastOneCarriesAtAQuickerStep) {
    struct Case {
        const char* name;
        int64_t extra_mode;
        float speed;
        double carry_clip_speed;
    };
    const Case cases[] = {{"fast", 0, 11.0f, 4.0}, {"slow walker", DuloRules::SLOW_WALKER, 2.0f, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (guard) guard->queue_free();
        for (const auto& child : level->children())
            if (dynamic_cast<OriginalSheep*>(child.get()) || dynamic_cast<FakeWolf*>(child.get())) child->queue_free();
        steps(1);
        json rules = recovery_rules();
        rules["mode"] = DuloRules::PEN_GUARD | c.extra_mode;
        auto* recovery = add_recovery_guard(rules);
        ASSERT_NE(recovery, nullptr);
        OriginalSheep* sheep = add_real_sheep(Vec3(0, 0, 15));
        ASSERT_TRUE(noticed_after_nudge(sheep, Vec3(0, 0, 0.01f), recovery));
        EXPECT_EQ(guard->clip, "run2");   // the first leg is run, whatever the pace
        const Vec3 from = guard->global_position();
        steps(30);
        EXPECT_NEAR(OriginalDulo::horizontal_distance(guard->global_position(), from), c.speed * 0.5f, c.speed * 0.1f);
        for (int i = 0; i < 1200 && recovery->phase != "return"; ++i) steps(1);
        ASSERT_EQ(recovery->phase, "return");
        EXPECT_EQ(guard->clip, "walk4");
        EXPECT_DOUBLE_EQ(recovery->clip_speed(), c.carry_clip_speed);
    }
}

}  // namespace
}  // namespace guard_test
