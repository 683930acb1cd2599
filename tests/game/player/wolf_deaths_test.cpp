// Falls, deaths and respawn: the void test over deep and shallow drops and over water, the straight
// fall into the void with its impact and fade, the death camera, the hazard hooks and their refusals,
// and the respawn at the checkpoint or the last safe footing.
#include <cmath>
#include <optional>

#include "models/original_cinematic_actor.h"
#include "contracts/crushing_rock_contract.h"
#include "contracts/level_environment_contract.h"
#include "player/tovik_deaths.h"
#include "wolf_fixture.h"

namespace wolf_test {
namespace {

using woolbane::TovikDeaths;

// Stands in for the level's environment. A test adds it to the scene and sets the answers it
// gives. The contract's queries are const, so the field that records the question has to be
// mutable.
class FakeEnvironment : public Node, public woolbane::LevelEnvironmentContract {
public:
    FakeEnvironment() : Node(NODE_NAME) {}
    bool over_water(const Vec3&) const override { return water; }
    // Keeps the last target asked about, so a test can check where the death camera was meant to
    // look. While `camera_place` is empty it answers that it has no place to offer.
    std::optional<Vec3> clear_death_camera(const Vec3& target) const override {
        asked = target;
        return camera_place;
    }
    bool water = false;
    std::optional<Vec3> camera_place;
    mutable std::optional<Vec3> asked;
};

// A real StaticBody, because a crush sets collision exceptions on both the wolf and the rock.
// `bottom_y` is the height the rock reports for its underside.
class FakeRock : public StaticBody, public woolbane::CrushingRockContract {
public:
    FakeRock() : StaticBody("Rock") {}
    float bottom() const override { return bottom_y; }
    float bottom_y = 0.0f;
};

// The camera looks along the negative of its third basis axis. The result is 0 for a level view
// and negative looking down: a view whose y is -0.5 gives -30 degrees.
float view_pitch_degrees(const Camera& camera) {
    const Vec3 view = -glm::normalize(camera.global_transform().basis[2]);
    return glm::degrees(std::asin(view.y));
}

class WolfDeaths : public WolfWorld {
protected:
    // A fresh level: a floor whose top is at y = 0 for z from -2 to 40 (the wolf walks toward -z),
    // and, when `drop` > 0, ground that far below the ledge.
    void ledge(float drop) {
        // Tests call this once per case, so the former level goes first. The new root is handed
        // over to the tree, and `scene` must then be read back or it would still point at the old
        // one.
        TearDown();
        tree.set_current_scene(std::make_unique<Node3D>("Level"));
        scene = static_cast<Node3D*>(tree.current_scene());
        add_floor(10.0f, -2.0f, 40.0f);
        // The second vector holds half sizes. For a drop of 35 the centre is at y = -35.5 and the
        // top at -35, and z runs from -78 to -2, where the floor ends.
        if (drop > 0.0f) add_box(Vec3(0, -drop - 0.5f, -40), Vec3(10, 0.5f, 38), "Below");
        add_wolf(Vec3(0, 0.01f, 0));
        steps(40);
        ASSERT_EQ(wolf->current_state(), WolfState::IDLE);
        // Reset only after the wolf has settled. The wolf is new on each call, so it has one
        // connection and each respawn counts once.
        respawns = 0;
        wolf->respawned().connect([this] { ++respawns; });
    }
    void flat() {
        add_floor();
        add_wolf();
        steps(40);
        respawns = 0;
        wolf->respawned().connect([this] { ++respawns; });
    }
    // Walks forward and counts the steps from leaving the floor until `done` holds (at most `limit`).
    int walk_off(const std::function<bool()>& done, int limit = 600) {
        // The script never lets go of the key, so the wolf keeps pushing forward in the air.
        // Callers release it themselves when they are done.
        InputScript s;
        s.press(0, "move_forward");
        play(s);
        for (int i = 0; i < 600 && wolf->is_on_floor(); ++i) steps(1);
        EXPECT_FALSE(wolf->is_on_floor());
        for (int i = 1; i <= limit; ++i) {
            steps(1);
            if (done()) return i;
        }
        // -1 means that `done` never held within the limit. A caller may expect exactly that, as
        // the water test does.
        return -1;
    }
    woolbane::OriginalCinematicActor* boom() const { return wolf->void_impact.get(); }
    int respawns = 0;
};

TEST_F(WolfDeaths, WalkingOffALedgeIsAFallIntoTheVoidOnlyOverThirtyMetresAndAfterTheCoyoteTime) {
    struct Case {
        float drop;   // 0: nothing below at all
        bool dies;
    };
    for (const Case c : {Case{35.0f, true}, Case{0.0f, true}, Case{25.0f, false}}) {
        SCOPED_TRACE(c.drop);
        ledge(c.drop);
        // Landing also ends the count, so the shallow drop stops at its ground instead of running
        // to the limit.
        const int steps_taken = walk_off([&] { return wolf->is_dying() || wolf->is_on_floor(); });
        ASSERT_GT(steps_taken, 0);
        if (c.dies) {
            EXPECT_EQ(wolf->current_state(), WolfState::PIT_FALL);
            EXPECT_FALSE(wolf->pit_is_air_run);
            // The late-jump grace runs out first: the step after it ends.
            EXPECT_NEAR(steps_taken * DT, wolf->coyote_time, 1.5 * DT);
        } else {
            // The wolf's position is at its feet, so standing on ground 25 m down reads as y =
            // -25.
            EXPECT_FALSE(wolf->is_dying());
            EXPECT_NEAR(wolf->global_position().y, -c.drop, 0.05f);
        }
        // Without this the held forward key would carry over to the next case, whose wolf has to
        // settle into IDLE first.
        input().release_all();
    }
}

TEST_F(WolfDeaths, AJumpOverThePitIsSparedWhileRisingWithinItsGraceAndAboveItsStart) {
    ledge(0.0f);
    // Walk to the edge, then jump off it over the void.
    InputScript s;
    // The walk stops 0.2 m short of the edge at z = -2. Forward stays held, so the jump carries
    // the wolf out over the void.
    s.press(0, "move_forward");
    play(s);
    while (wolf->global_position().z > -1.8f) steps(1);
    input().action_press("jump");
    steps(1);
    input().action_release("jump");
    ASSERT_EQ(wolf->current_state(), WolfState::JUMP);
    // Copied now, so the check at the moment of death does not depend on the field still holding
    // it.
    const float origin = *wolf->jump_origin_y;
    // Starts at 1 because the step that began the jump is already over. The checks in the loop run
    // once, on the step where the death begins. If it never begins, the state check after the loop
    // fails.
    int t = 1;
    for (; t < 300 && !wolf->is_dying(); ++t) {
        steps(1);
        if (!wolf->is_dying()) continue;
        EXPECT_GE(t * DT, TovikController::JUMP_DURATION + TovikController::DOUBLE_JUMP_DURATION - DT);
        EXPECT_LT(wolf->global_position().y, origin - wolf->jump_void_drop_margin);
    }
    EXPECT_EQ(wolf->current_state(), WolfState::PIT_FALL);
    input().release_all();
}

TEST_F(WolfDeaths, TheVoidTestIgnoresWater) {
    ledge(0.0f);
    // Added after `ledge`, which replaces the whole scene and would drop an environment added
    // earlier.
    auto* environment = static_cast<FakeEnvironment*>(scene->add_child(std::make_unique<FakeEnvironment>()));
    environment->water = true;
    EXPECT_EQ(walk_off([&] { return wolf->is_dying(); }, 60), -1);
    input().release_all();
}

TEST_F(WolfDeaths, AStraightFallLastsThreeSecondsWithTheImpactAtTwoAndTheFadeOverTheLastSecond) {
    flat();
    Camera* camera = wolf->camera();
    Node* pivot = wolf->camera_pivot();
    // Taken while the camera is still on its arm. The death moves it to the scene, and the respawn
    // must restore this same local placement.
    const Transform camera_local = camera->transform();
    const float start_y = wolf->global_position().y;
    // The state is set by hand above a solid floor, yet the wolf must drop about 33 m, so this
    // fall passes through the floor.
    wolf->set_state(WolfState::PIT_FALL);
    EXPECT_EQ(camera->parent(), scene);   // the view no longer follows the wolf
    ASSERT_NE(boom(), nullptr);
    int step = 0;
    float fallen_at_impact = 0.0f;
    while (wolf->is_dying() && step < 400) {
        steps(1);
        ++step;
        const double t = step * DT;
        // The last step already contains the respawn, which sets the fade by other rules, so the
        // checks below must not run on it.
        if (!wolf->is_dying()) break;
        EXPECT_NEAR(companions->fade, std::clamp(t - 2.0, 0.0, 1.0), 1e-3) << t;
        // The tiny slack absorbs rounding in `step * DT`, so that step 120 counts as two full
        // seconds.
        EXPECT_EQ(boom()->visible(), t >= 2.0 - 1e-9) << t;
        // The half-step window matches a single step, number 120. The height is stored there
        // before the next check, which starts over a step later, compares against it.
        if (std::abs(t - 2.0) < DT / 2) fallen_at_impact = start_y - wolf->global_position().y;
        if (t > 2.0 + DT) {
            EXPECT_NEAR(start_y - wolf->global_position().y, fallen_at_impact, 1e-4);   // hangs still
        }
    }
    // Half a step of tolerance allows only one count: 180 steps.
    EXPECT_NEAR(step * DT, 3.0, DT / 2);
    // It dropped at min(20, 29 t) m/s: 0.69 s of speeding up, then 1.31 s at 20 m/s.
    EXPECT_NEAR(fallen_at_impact, 0.5f * 20.0f * 20.0f / 29.0f + 20.0f * (2.0f - 20.0f / 29.0f), 0.5f);
    EXPECT_NE(wolf->find_child(TovikDeaths::VOID_IMPACT_PLAYER), nullptr);
    // Back at its safe footing, the camera on its arm, black and fading in.
    EXPECT_EQ(wolf->current_state(), WolfState::IDLE);
    // The test never asks for a respawn; the fall brings it about by itself at its end.
    EXPECT_EQ(respawns, 1);
    EXPECT_FALSE(boom()->visible());
    EXPECT_EQ(camera->parent(), pivot);
    EXPECT_NEAR(glm::distance(camera->transform().origin, camera_local.origin), 0.0f, 1e-4f);
    // Still the full second, because the loop stops on the very step of the respawn and no
    // countdown has run yet.
    EXPECT_FLOAT_EQ(wolf->restart_fade_remaining, 1.0f);
    EXPECT_FLOAT_EQ(companions->fade, 1.0f);
    EXPECT_NEAR(wolf->global_position().y, start_y, 1e-3);
}

TEST_F(WolfDeaths, TheDeathCameraTiltsDownInAStraightFallAndTurnsToTheWolfOtherwise) {
    struct Case {
        const char* name;
        WolfState death;
        float pivot_pitch;   // radians on the camera arm
    };
    const Case cases[] = {{"straight fall, level view", WolfState::PIT_FALL, 0.0f},
                          {"straight fall, view far down", WolfState::PIT_FALL, -1.3f},
                          {"straight fall, view up", WolfState::PIT_FALL, 1.0f},
                          {"blast", WolfState::BLAST_DEATH, 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        tree.set_current_scene(std::make_unique<Node3D>("Level"));
        scene = static_cast<Node3D*>(tree.current_scene());
        flat();
        wolf->camera_pivot()->set_rotation(Vec3(c.pivot_pitch, 0.4f, 0.0f));
        steps(1);
        Camera* camera = wolf->camera();
        const Vec3 eye = camera->global_position();
        const float pitch = view_pitch_degrees(*camera);
        wolf->set_state(c.death);
        // 0.8 s is 48 steps, plus at least one to spare. The camera must have finished its move by
        // then, and the three-second fall is still going on.
        steps(int(std::ceil(0.8 / DT)) + 1);
        ASSERT_TRUE(wolf->is_dying());
        EXPECT_NEAR(glm::distance(camera->global_position(), eye), 0.0f, 1e-4f);   // it stays where it was
        if (c.death == WolfState::PIT_FALL) {
            // The tilt is 12 degrees, cut short so that it does not take the view below -80. A
            // level view ends at -12; one starting at -74.5 tilts only 5.5 and ends at -80.
            const float tilt = std::min(12.0f, std::max(0.0f, pitch + 80.0f));
            EXPECT_NEAR(view_pitch_degrees(*camera), pitch - tilt, 0.05f);
        } else {
            // The aim point is 1 m above the wolf's feet and 0.65 m ahead of it. The dot product
            // limit below allows an error of about 0.8 degrees.
            const Vec3 target = wolf->global_position() + Vec3(0, 1.0f, 0) + wolf->item_facing() * 0.65f;
            const Vec3 view = -glm::normalize(camera->global_transform().basis[2]);
            EXPECT_GT(glm::dot(view, glm::normalize(target - eye)), 0.9999f);
        }
        wolf->respawn_at_checkpoint();
    }
}

TEST_F(WolfDeaths, HazardHooksRefuseDuringTheCinematicLockADeathAndSomeDuringTheFadeIn) {
    enum class Hook { Blast, Piranha, Shark, Bull, Crush };
    enum class When { Free, CinematicLock, Dying, FadingIn };
    struct Case {
        Hook hook;
        When when;
        bool takes;
        const char* clip;
    };
    // The fade-in is where the hooks differ: a blast or a piranha still kills, while shark, bull
    // and rock are refused.
    const Case cases[] = {
        {Hook::Blast, When::Free, true, "blast_death"},       {Hook::Piranha, When::Free, true, "piranha_death"},
        {Hook::Shark, When::Free, true, "shark_death"},       {Hook::Bull, When::Free, true, "bull_death"},
        {Hook::Crush, When::Free, true, "crush_death"},
        {Hook::Blast, When::CinematicLock, false, ""},        {Hook::Shark, When::CinematicLock, false, ""},
        {Hook::Crush, When::CinematicLock, false, ""},
        {Hook::Blast, When::Dying, false, ""},                {Hook::Piranha, When::Dying, false, ""},
        {Hook::Bull, When::Dying, false, ""},
        {Hook::Blast, When::FadingIn, true, "blast_death"},   {Hook::Piranha, When::FadingIn, true, "piranha_death"},
        {Hook::Shark, When::FadingIn, false, ""},             {Hook::Bull, When::FadingIn, false, ""},
        {Hook::Crush, When::FadingIn, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.hook) << " when " << int(c.when));
        TearDown();
        tree.set_current_scene(std::make_unique<Node3D>("Level"));
        scene = static_cast<Node3D*>(tree.current_scene());
        flat();
        auto* creature = scene->add_new_child<Node3D>("Creature");
        creature->set_position(Vec3(3, 0, 0));
        // Made for every case, not just the crush, so the refusal branch can check that no hook
        // left a collision exception behind.
        auto* rock = static_cast<FakeRock*>(scene->add_child(std::make_unique<FakeRock>()));
        if (c.when == When::CinematicLock) wolf->set_cinematic_controls_locked(true);
        if (c.when == When::Dying) wolf->set_state(WolfState::PIT_FALL);
        if (c.when == When::FadingIn) wolf->restart_fade_remaining = 0.5f;
        // Read after the setup, so in the Dying cases it is PIT_FALL, and a refused hook must
        // leave that death running.
        const WolfState before = wolf->current_state();
        std::optional<bool> answer;
        switch (c.hook) {
            case Hook::Blast: wolf->on_blast(Vec3(1, 0, 0)); break;
            case Hook::Piranha: wolf->on_piranha_attack(); break;
            case Hook::Shark: answer = wolf->on_shark_attack(creature); break;
            case Hook::Bull: answer = wolf->on_bull_attack(creature); break;
            case Hook::Crush: answer = wolf->on_rock_crush(rock); break;
        }
        // Tests whether the hook gave an answer at all, not whether it was true. Blast and piranha
        // give none here and are judged by the wolf's state alone.
        if (answer) {
            EXPECT_EQ(*answer, c.takes);
        }
        if (!c.takes) {
            EXPECT_EQ(wolf->current_state(), before);
            EXPECT_FALSE(wolf->has_collision_exception_with(rock));
            continue;
        }
        EXPECT_TRUE(wolf->is_dying());
        EXPECT_EQ(TovikDeaths::clip(*wolf), c.clip);
        if (c.hook == Hook::Bull) {
            // The creature stands 3 m along +x, so the wolf turns 90 degrees to face it; a yaw of
            // 0 faces +z.
            EXPECT_NEAR(wolf->skeleton_yaw(), std::atan2(3.0f, 0.0f), 1e-5);
        }
        if (c.hook == Hook::Shark) {
            EXPECT_NEAR(glm::distance(wolf->global_position(), creature->global_position()), 0.0f, 1e-5f);
        }
        if (c.hook == Hook::Crush) {
            EXPECT_TRUE(wolf->has_collision_exception_with(rock));
            EXPECT_TRUE(rock->has_collision_exception_with(wolf));
        }
    }
}

TEST_F(WolfDeaths, ACrushedWolfStaysUnderItsRockUntilTheRespawnLetsItGo) {
    flat();
    auto* rock = static_cast<FakeRock*>(scene->add_child(std::make_unique<FakeRock>()));
    // Below the floor's top at y = 0, so the check shows that the wolf follows the rock's
    // underside and is not held up by the floor.
    rock->bottom_y = -0.3f;
    ASSERT_TRUE(wolf->on_rock_crush(rock));
    steps(2);
    EXPECT_NEAR(wolf->global_position().y, -0.3f, 1e-4f);
    wolf->respawn_at_checkpoint();
    EXPECT_FALSE(wolf->has_collision_exception_with(rock));
    EXPECT_FALSE(rock->has_collision_exception_with(wolf));
    EXPECT_EQ(wolf->crushing_rock.get(), nullptr);
    EXPECT_TRUE(wolf->death_animation_override.empty());
}

TEST_F(WolfDeaths, TheSharkDeathTakesTheEnvironmentsCameraAndDoesNotTurnIt) {
    flat();
    auto* environment = static_cast<FakeEnvironment*>(scene->add_child(std::make_unique<FakeEnvironment>()));
    environment->camera_place = Vec3(4, 3, 4);
    auto* shark = scene->add_new_child<Node3D>("Shark");
    shark->set_position(Vec3(1, 0, 2));
    shark->set_rotation(Vec3(0, 0.7f, 0));
    ASSERT_TRUE(wolf->on_shark_attack(shark));
    // The shark's position raised by 0.6 m. The same point is put to the environment and aimed at
    // by the camera.
    const Vec3 target = Vec3(1, 0.6f, 2);
    ASSERT_TRUE(environment->asked.has_value());
    EXPECT_NEAR(glm::distance(*environment->asked, target), 0.0f, 1e-4f);
    EXPECT_NEAR(wolf->skeleton_yaw(), 0.7f, 1e-4f);
    Camera* camera = wolf->camera();
    // Taken right after the attack, so the last check can tell a camera that was aimed once from
    // one that kept turning for 30 steps.
    const Basis placed = camera->global_transform().basis;
    steps(30);
    EXPECT_NEAR(glm::distance(camera->global_position(), Vec3(4, 3, 4)), 0.0f, 1e-4f);
    const Vec3 view = -glm::normalize(camera->global_transform().basis[2]);
    EXPECT_GT(glm::dot(view, glm::normalize(target - Vec3(4, 3, 4))), 0.9999f);
    EXPECT_GT(glm::dot(camera->global_transform().basis[2], placed[2]), 0.9999f);
}

TEST_F(WolfDeaths, RespawnGoesToTheCheckpointOrTheSafeFootingAndAnnouncesItOnce) {
    struct Case {
        const char* name;
        bool checkpoint;
        bool dead;
    };
    for (const Case c : {Case{"checkpoint after a death", true, true}, Case{"safe footing after a death", false, true},
                         Case{"checkpoint, asked while alive", true, false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        tree.set_current_scene(std::make_unique<Node3D>("Level"));
        scene = static_cast<Node3D*>(tree.current_scene());
        flat();
        add_box(Vec3(6, 0.5f, 6), Vec3(1, 0.5f, 1), "Step");   // a step 1 m high at the checkpoint
        const Vec3 safe = wolf->safe_position();
        wolf->safe_camera_rotation = Vec3(0.1f, 0.2f, 0);
        if (c.checkpoint) {
            // The stored height of 0.2 lies inside the step, whose top is at 1.0. The expected y
            // of 1.0 can therefore come only from the ground found there.
            wolf->checkpoint_position = Vec3(6, 0.2f, 6);
            wolf->checkpoint_facing = 1.5f;
            wolf->checkpoint_camera_rotation = Vec3(0, 1.5f + 3.14159f, 0);
        }
        // Moves the wolf away from both possible goals, so a respawn that left it in place would
        // fail.
        wolf->set_global_position(Vec3(-5, 0.01f, -5));
        Camera* camera = wolf->camera();
        if (c.dead) wolf->on_blast(Vec3(0));
        wolf->respawn_at_checkpoint();
        EXPECT_EQ(respawns, 1);
        EXPECT_EQ(wolf->current_state(), WolfState::IDLE);
        EXPECT_EQ(camera->parent(), wolf->camera_pivot());
        const Vec3 at = wolf->global_position();
        if (c.checkpoint) {
            EXPECT_NEAR(glm::distance(at, Vec3(6, 1.0f, 6)), 0.0f, 1e-3f);   // dropped onto the step
            EXPECT_NEAR(wolf->skeleton_yaw(), 1.5f, 1e-5f);
            // Compared as angles, because 4.64 and -1.64 radians are the same heading and a plain
            // difference would be a full turn.
            EXPECT_NEAR(engine::math::angle_difference(wolf->camera_pivot()->rotation().y, 1.5f + 3.14159f), 0.0f, 1e-4f);
        } else {
            EXPECT_NEAR(glm::distance(at, safe), 0.0f, 1e-4f);   // not dropped onto the ground
            EXPECT_NEAR(glm::distance(wolf->camera_pivot()->rotation(), Vec3(0.1f, 0.2f, 0)), 0.0f, 1e-5f);
        }
        // Only a respawn that follows a death starts in black; one asked for while alive shows no
        // fade.
        EXPECT_FLOAT_EQ(wolf->restart_fade_remaining, c.dead ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(companions->fade, c.dead ? 1.0f : 0.0f);
    }
}

TEST_F(WolfDeaths, ACameraWhoseArmIsGoneStaysInTheLevelAtItsOldPlacement) {
    flat();
    Camera* camera = wolf->camera();
    const Transform local = camera->transform();
    // The death must come before the arm is freed: it takes the camera off the arm, which would
    // otherwise take its child along.
    wolf->set_state(WolfState::BLAST_DEATH);
    wolf->camera_pivot()->queue_free();
    steps(1);
    wolf->respawn_at_checkpoint();
    EXPECT_EQ(camera->parent(), scene);
    // With no arm to return to, the old local placement is applied as it is, now relative to the
    // level.
    EXPECT_NEAR(glm::distance(camera->transform().origin, local.origin), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace wolf_test
