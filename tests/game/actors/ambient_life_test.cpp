// The level's ambient life against a fake wolf, in frames of 1/64 s (so that clip ends and flight
// times fall on whole frames): the ambient sound's gains and volume, the bird's appearance, arcs and
// flights, the butterfly's appearance delay, and the cactus's reach.
#include <cmath>
#include <memory>

#include "actors/original_ambient_bird.h"
#include "actors/original_ambient_sound.h"
#include "actors/original_butterfly.h"
#include "actors/original_cactus.h"
#include "models/original_cinematic_actor.h"
#include "engine/core/log.h"
#include "engine/physics/static_body.h"
#include "engine/render/camera.h"
#include "engine/render/render_scene.h"
#include "guard_fixture.h"
#include "contracts/run_impact_receiver.h"

namespace guard_test {
namespace {

using woolbane::OriginalAmbientBird;
using woolbane::OriginalAmbientSound;
using woolbane::OriginalButterfly;
using woolbane::OriginalCactus;

constexpr double FRAME = 1.0 / 64.0;

class AmbientWorld : public GuardWorld {
protected:
    void SetUp() override {
        GuardWorld::SetUp();
        tree.set_fixed_step(false);
        add_wolf(Vec3(0, 0, 0));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) tree.advance(FRAME);
    }
    template <typename T>
    T* attach(std::unique_ptr<T> made) {
        EXPECT_TRUE(made);
        return made ? static_cast<T*>(level->add_child(std::move(made))) : nullptr;
    }
    engine::Camera* add_camera(const Vec3& at, const Vec3& looking_at) {
        tree.main_world()->ext<engine::RenderScene>().set_viewport_size(engine::Vec2(1280, 720));
        auto* camera = level->add_new_child<engine::Camera>("Camera");
        camera->set_position(at);
        camera->look_at(looking_at);
        return camera;
    }
};

// ------------------------------------------------------------------------------------------------
// Ambient sound

json sound_record(int flags, json extra = json::object()) {
    json r = {{"res", 3},        {"sound_path", "assets/audio/guard_growl.wav"},
              {"flags", flags},  {"volume", 255},
              {"delay_min", 2},  {"delay_max", 4},
              {"max_distance", 10}};
    r.update(extra);
    return r;
}

TEST_F(AmbientWorld, AmbientGainsByDistanceAndZone) {
    const json zone = json::array({box(Vec3(-10), Vec3(10))});
    const json full = json::array({box(Vec3(-2), Vec3(2))});
    struct Case {
        const char* name;
        json record;
        Vec3 at;
        float gain;
    };
    const Case cases[] = {
        {"no zone, linear falloff, 3 m and 2 m away", sound_record(16), Vec3(3, 7, 2), 0.5f},
        {"no zone, plain: heard whole", sound_record(0), Vec3(3, 7, 2), 1.0f},
        {"no zone, at max_distance", sound_record(16), Vec3(6, 0, 4), 0.0f},
        {"no zone, positional, 26 m straight", sound_record(2, {{"max_distance", 100}}), Vec3(0, 24, 10), 0.5f},
        {"no zone, flat, 26 m along the ground", sound_record(4, {{"max_distance", 100}}), Vec3(16, 90, 10), 0.5f},
        {"zone, halfway to a face", sound_record(0, {{"boxes", zone}}), Vec3(5, 0, 0), 0.5f},
        {"zone, halfway on two axes", sound_record(0, {{"boxes", zone}}), Vec3(5, 5, 0), 0.25f},
        {"zone, flat ignores height", sound_record(4, {{"boxes", zone}}), Vec3(5, 5, 0), 0.5f},
        {"outside the zone", sound_record(0, {{"boxes", zone}}), Vec3(10.5f, 0, 0), 0.0f},
        {"inside the full-volume part", sound_record(0, {{"boxes", zone}, {"full_volume", full}}), Vec3(1, -1, 1), 1.0f},
        {"beyond the full-volume part", sound_record(0, {{"boxes", zone}, {"full_volume", full}}), Vec3(6, 0, 0), 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* sound = attach(OriginalAmbientSound::create(c.record, "test"));
        ASSERT_TRUE(sound);
        EXPECT_NEAR(sound->gain_at(c.at), c.gain, 1e-4f);
        level->remove_child(sound);
    }
}

TEST_F(AmbientWorld, TheVolumeFollowsTheCamera) {
    const json zone = json::array({box(Vec3(-10), Vec3(10))});
    auto* sound = attach(OriginalAmbientSound::create(sound_record(8, {{"boxes", zone}}), "test"));
    frames(2);
    EXPECT_FALSE(sound->is_playing());   // no camera: nothing is heard
    engine::Camera* camera = add_camera(Vec3(0, 0, 0), Vec3(0, 0, -1));
    frames(1);
    EXPECT_TRUE(sound->is_playing());
    EXPECT_NEAR(sound->volume_db(), 0.0f, 1e-3f);   // volume 255 at full gain
    camera->set_position(Vec3(5, 0, 0));
    frames(1);
    EXPECT_NEAR(sound->volume_db(), 20.0f * std::log10(0.5f), 1e-3f);
    // A movie silences nothing but holds the emitter as it was.
    wolf->locked = true;
    camera->set_position(Vec3(20, 0, 0));
    frames(1);
    EXPECT_TRUE(sound->is_playing());
    wolf->locked = false;
    frames(1);
    EXPECT_FALSE(sound->is_playing());   // a gain of 0 stops a looped sound at once

    auto* quiet = attach(OriginalAmbientSound::create(sound_record(9, {{"res", 4}, {"volume", 128}, {"boxes", zone}}), "test"));
    camera->set_position(Vec3(5, 0, 0));
    wolf->locked = true;   // flag 1: it goes on during movies
    frames(1);
    EXPECT_NEAR(quiet->volume_db(), -12.0f, 0.05f);   // gain 0.5, volume 128
    EXPECT_TRUE(quiet->is_playing());
}

TEST_F(AmbientWorld, AnUnloopedSoundWaitsItsDelay) {
    add_camera(Vec3(0, 0, 0), Vec3(0, 0, -1));
    auto* sound = attach(OriginalAmbientSound::create(sound_record(0), "test"));
    frames(1);
    ASSERT_GE(sound->timer, 2.0 - 2 * FRAME);
    ASSERT_LE(sound->timer, 4.0);
    const int waited = int(std::ceil(sound->timer / FRAME));
    frames(waited - 1);
    EXPECT_FALSE(sound->is_playing());
    frames(2);
    EXPECT_TRUE(sound->is_playing());
    EXPECT_GE(sound->timer, 2.0 - 2 * FRAME);   // a new delay is drawn
}

TEST_F(AmbientWorld, ABadSoundRecordMakesNoEmitter) {
    engine::LogCapture log;
    EXPECT_FALSE(OriginalAmbientSound::create(sound_record(0, {{"volume", 300}}), "polish.json"));
    EXPECT_FALSE(OriginalAmbientSound::create(sound_record(0, {{"boxes", json::array({1})}}), "polish.json"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "volume"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "boxes[0]"));
}

// ------------------------------------------------------------------------------------------------
// Bird

json bird_record() {
    return {{"res", 5}, {"directory", "assets/models/bird"}, {"zones", json::array({box(Vec3(-30, 0, -30), Vec3(30, 6, 30))})}};
}

class BirdWorld : public AmbientWorld {
protected:
    OriginalAmbientBird* add_bird() {
        auto made = OriginalAmbientBird::create(bird_record(), "test");
        made->set_player(wolf);
        bird = attach(std::move(made));
        return bird;
    }
    OriginalAmbientBird* bird = nullptr;
};

// After its leave clip (1 s) the bird appears at its zone's centre, shown, and waits until it has
// been off screen in two frames before it circles.
TEST_F(BirdWorld, ItAppearsInItsZoneAndWaitsUntilOffScreen) {
    engine::Camera* camera = add_camera(Vec3(0, 3, 12), Vec3(0, 3, 0));
    add_bird();
    frames(63);
    EXPECT_EQ(bird->state, OriginalAmbientBird::State::LEAVE);
    EXPECT_FALSE(bird->visual()->visible());
    frames(1);
    ASSERT_EQ(bird->state, OriginalAmbientBird::State::APPEAR_WAIT);
    EXPECT_TRUE(bird->visual()->visible());
    EXPECT_NEAR(glm::length(bird->global_position() - Vec3(0, 3, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(bird->centre - Vec3(4, 3, 0)), 0.0f, 1e-4f);
    frames(30);
    EXPECT_EQ(bird->state, OriginalAmbientBird::State::APPEAR_WAIT);   // in view all along
    camera->look_at(Vec3(0, 3, 24));
    frames(1);
    EXPECT_EQ(bird->offscreen_ticks, 1);
    camera->look_at(Vec3(0, 3, 0));
    frames(1);
    EXPECT_EQ(bird->state, OriginalAmbientBird::State::APPEAR_WAIT);
    camera->look_at(Vec3(0, 3, 24));
    frames(1);
    EXPECT_EQ(bird->offscreen_ticks, 2);
    frames(1);
    EXPECT_EQ(bird->state, OriginalAmbientBird::State::CIRCLE);
}

// An arc sweeps 1023 4096ths of a turn at 550 4096ths a second round a centre 4 m away.
TEST_F(BirdWorld, AnArcSweepsJustUnderAQuarterTurn) {
    add_bird();
    frames(64 + 3);
    ASSERT_EQ(bird->state, OriginalAmbientBird::State::CIRCLE);
    int n = 0;
    float largest = 0.0f;
    while (n < 400) {
        frames(1);
        ++n;
        if (bird->state != OriginalAmbientBird::State::CIRCLE || bird->angle == 0.0f) break;
        largest = std::max(largest, std::fabs(bird->angle));
        EXPECT_NEAR(glm::length((bird->global_position() - bird->centre) * Vec3(1, 0, 1)), 4.0f, 1e-3f);
    }
    const float arc = 1023.0f * engine::TAU / 4096.0f;
    const float step = 550.0f * engine::TAU / 4096.0f * float(FRAME);
    EXPECT_LT(largest, arc);
    EXPECT_GT(largest, arc - step - 1e-4f);
    EXPECT_EQ(n, int(std::ceil(arc / step)));   // the frame that reaches the arc's end starts the next step
}

// A takeoff (1 s at 5 m/s, rising 1 m/s) and a descent (1.5 s at 4 m/s, sinking 0.66 m/s) move the
// circle's centre 11 m along the flight's axis and 0.01 m up; yaw pi heads along -z.
TEST_F(BirdWorld, AFlightMovesTheCircle) {
    add_bird();
    frames(64 + 3);
    ASSERT_EQ(bird->state, OriginalAmbientBird::State::CIRCLE);
    bird->set_yaw(engine::PI);
    const Vec3 centre = bird->centre;
    bird->fly(true);
    ASSERT_EQ(bird->state, OriginalAmbientBird::State::TAKEOFF);
    frames(64);
    EXPECT_EQ(bird->state, OriginalAmbientBird::State::DESCEND);
    frames(96);
    ASSERT_EQ(bird->state, OriginalAmbientBird::State::CIRCLE);
    const Vec3 moved = bird->centre - centre;
    EXPECT_NEAR(moved.x, 0.0f, 1e-3f);
    EXPECT_NEAR(moved.y, 0.01f, 1e-3f);
    EXPECT_NEAR(moved.z, -11.0f, 1e-3f);
}

TEST_F(BirdWorld, TheFlightKeepsToTheAxisNearestItsHeading) {
    add_bird();
    frames(64 + 3);
    struct Case {
        float yaw;
        Vec3 axis;
    };
    const Case cases[] = {{0.0f, Vec3(0, 0, 1)},  {-0.7f, Vec3(0, 0, 1)}, {-0.8f, Vec3(-1, 0, 0)}, {-2.0f, Vec3(-1, 0, 0)},
                          {engine::PI, Vec3(0, 0, -1)}, {-3.5f, Vec3(0, 0, -1)}, {-4.0f, Vec3(1, 0, 0)}, {1.0f, Vec3(1, 0, 0)}, {0.7f, Vec3(0, 0, 1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        bird->set_global_position(Vec3(0, 3, 0));
        bird->set_yaw(c.yaw);
        bird->fly(true);
        EXPECT_NEAR(glm::length(bird->velocity - (c.axis * 5.0f + Vec3(0, 1, 0))), 0.0f, 1e-4f);
    }
}

// A respawn sends the bird away where it is: "fly2" from the start, then hidden until the wolf is in
// a zone again; an arc or a flight that would start outside the zone sends it away too.
TEST_F(BirdWorld, ItLeavesOnARespawnOrOutsideItsZone) {
    add_bird();
    frames(64 + 3);
    ASSERT_EQ(bird->state, OriginalAmbientBird::State::CIRCLE);
    wolf->respawn_at_checkpoint();
    EXPECT_EQ(bird->state, OriginalAmbientBird::State::LEAVE);
    EXPECT_DOUBLE_EQ(bird->elapsed, 0.0);
    EXPECT_TRUE(bird->visual()->visible());
    wolf->set_global_position(Vec3(50, 0, 0));   // outside every zone
    frames(70);
    EXPECT_EQ(bird->state, OriginalAmbientBird::State::LEAVE);
    EXPECT_FALSE(bird->visual()->visible());
    wolf->set_global_position(Vec3(0, 0, 0));
    frames(1);
    EXPECT_EQ(bird->state, OriginalAmbientBird::State::APPEAR_WAIT);

    bird->set_global_position(Vec3(31, 3, 0));
    bird->circle();
    EXPECT_EQ(bird->state, OriginalAmbientBird::State::LEAVE);
    bird->state = OriginalAmbientBird::State::CIRCLE;
    bird->fly(true);
    EXPECT_EQ(bird->state, OriginalAmbientBird::State::LEAVE);
}

// Two birds of the same record in two runs of the same seed fly alike.
TEST_F(BirdWorld, ItsChoicesRepeatWithTheRunsSeed) {
    auto path = [this] {
        engine::Rng::set_global_seed(99);
        add_bird();
        std::vector<OriginalAmbientBird::State> states;
        for (int i = 0; i < 64 * 20; ++i) {
            frames(1);
            if (states.empty() || states.back() != bird->state) states.push_back(bird->state);
        }
        level->remove_child(bird);
        return states;
    };
    const auto first = path();
    EXPECT_EQ(first, path());
    EXPECT_GT(first.size(), 4u);
}

// ------------------------------------------------------------------------------------------------
// Butterfly

TEST_F(AmbientWorld, AButterflyShowsItselfAfterItsAppearanceFrames) {
    const json file = {{"radius_m", 1.5},   {"appearance_frames", 5}, {"angular_speed", 2.0},
                       {"quarter_turn_units", 1024}, {"vertical_range_m", 1.0}, {"vertical_speed", 0.5}};
    const auto configuration = OriginalButterfly::read_configuration(file, "butterflies.json");
    ASSERT_TRUE(configuration);
    const json record = {{"res", 8}, {"directory", "assets/models/butterfly"}, {"variant", 0},
                         {"zones", json::array({box(Vec3(-5, 0, -5), Vec3(5, 2, 5))})}};
    auto made = OriginalButterfly::create(record, *configuration, "butterflies.json");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name(), "Butterfly_8");
    made->set_player(wolf);
    OriginalButterfly* butterfly = attach(std::move(made));
    // The leave clip ("fly1", 0.5 s) ends in the 32nd frame; five frames are counted, the sixth shows it.
    int shown_in = 0;
    for (int i = 1; i <= 60 && !shown_in; ++i) {
        frames(1);
        if (butterfly->visual()->visible()) shown_in = i;
    }
    EXPECT_EQ(shown_in, 32 + 5);
    EXPECT_EQ(butterfly->state, OriginalButterfly::State::FLUTTER);
    EXPECT_EQ(butterfly->clip, "fly");
    EXPECT_NEAR(glm::length(butterfly->orbit_centre - Vec3(1.5f, 1, 0)), 0.0f, 1e-4f);
    for (int i = 0; i < 64 * 4; ++i) {
        frames(1);
        const Vec3 at = butterfly->global_position();
        EXPECT_NEAR(glm::length((at - butterfly->orbit_centre) * Vec3(1, 0, 1)), 1.5f, 1e-3f);
        EXPECT_GE(at.y, 1.0f - 1e-4f);
        EXPECT_LE(at.y, 2.0f + 1e-4f);
    }

    // With the wolf outside its zones it stays hidden.
    wolf->set_global_position(Vec3(20, 0, 0));
    made = OriginalButterfly::create(record, *configuration, "butterflies.json");
    made->set_player(wolf);
    butterfly = attach(std::move(made));
    frames(120);
    EXPECT_FALSE(butterfly->visual()->visible());
    EXPECT_EQ(butterfly->state, OriginalButterfly::State::LEAVE);
}

TEST_F(AmbientWorld, TheButterflyVariantsClips) {
    EXPECT_STREQ(OriginalButterfly::leave_clip_of(0), "fly1");
    EXPECT_STREQ(OriginalButterfly::flutter_clip_of(0), "fly");
    EXPECT_STREQ(OriginalButterfly::leave_clip_of(1), "fly2");
    EXPECT_STREQ(OriginalButterfly::flutter_clip_of(1), "fly");
    EXPECT_STREQ(OriginalButterfly::leave_clip_of(2), "fly1a");
    EXPECT_STREQ(OriginalButterfly::flutter_clip_of(2), "fly1");
    engine::LogCapture log;
    EXPECT_FALSE(OriginalButterfly::create({{"res", 8}, {"directory", "d"}, {"variant", 3}, {"zones", json::array()}},
                                           OriginalButterfly::Configuration{}, "butterflies.json"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "variant"));
}

// ------------------------------------------------------------------------------------------------
// Cactus

// A crash 3.9 m away (|dx| + |dz|) shakes the cactus; 4 m away does not. The crash reaches the
// behaviour through the static body it belongs to.
TEST_F(AmbientWorld, ACactusShakesWhenTheCrashIsNearEnough) {
    auto* body = level->add_new_child<engine::StaticBody>("Cactus_9");
    body->set_position(Vec3(2, 0, 2));
    auto model = woolbane::OriginalCinematicActor::instantiate_model("assets/models/cactus/worn");
    model->set_name(OriginalCactus::MODEL_NODE);
    body->add_child(std::move(model));
    auto* cactus = body->add_new_child<OriginalCactus>();
    EXPECT_EQ(woolbane::RunImpactReceiver::of(body), cactus);
    EXPECT_EQ(woolbane::RunImpactReceiver::of(level), nullptr);
    frames(80);
    EXPECT_EQ(cactus->clip, OriginalCactus::STAND_CLIP);
    struct Case {
        Vec3 wolf;
        bool shakes;
    };
    const Case cases[] = {{Vec3(2 + 2.0f, 0, 2 + 1.9f), true}, {Vec3(2 - 2.0f, 5, 2 - 2.0f), false}, {Vec3(2, 0, 2 + 3.9f), true},
                          {Vec3(2 + 4.0f, 0, 2), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wolf.x + c.wolf.z);
        cactus->clip = OriginalCactus::STAND_CLIP;
        cactus->elapsed = 5.0;
        cactus->shake_if_near(c.wolf);
        EXPECT_EQ(cactus->clip == OriginalCactus::SHAKE_CLIP, c.shakes);
        EXPECT_EQ(cactus->elapsed == 0.0, c.shakes);
    }
}

}  // namespace
}  // namespace guard_test
