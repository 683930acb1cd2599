// Sound players over the null backend: finished timing, pitch, start offset, loops, pausing, missing
// sounds, and the distance gain of positional players.
#include <gtest/gtest.h>

#include "engine/audio/audio_player.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "sound_fixture.h"

using namespace engine;

namespace {

// Runs players on the silent backend, where time moves only as the tree runs frames of 1/60 s, so
// positions and end times can be worked out by hand. The fixture starts the null driver and adds
// the audio service to the tree before a test creates its players. Tests then play, run a counted
// number of frames, and check the position, the playing state and how often finished was emitted.
// At this rate one sample lasts a millisecond, so loop points read as milliseconds.
constexpr int RATE = 1000;

std::shared_ptr<AudioStream> half_second() {
    return AudioStream::from_samples(audio_test::sine(RATE / 2, 1, RATE, 0.5f), 1, RATE, "half_second");
}

class AudioPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioServer::init(AudioDriver::Null);
        AudioServer::set_listener_transform(Transform());
        tree.service<AudioService>();
    }
    // The server shuts down before the tree member is destroyed, so players still in the tree
    // outlive it.
    void TearDown() override { AudioServer::shutdown(); }
    SceneTree tree;
};

// The expected count is (0.5 - from) / pitch * 60. At pitch 2 from the start that is 0.25 s or 15
// frames, and starting at 0.25 s with pitch 1 gives the same 15.
struct TimingCase {
    float pitch;
    double from;
    int frames_to_finish;   // at 60 frames a second
};

class AudioTimingTest : public AudioPlayerTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(AudioTimingTest, FinishedComesOnceWhenTheSoundHasPlayed) {
    const TimingCase& c = GetParam();
    auto* player = tree.root()->add_new_child<AudioPlayer>();
    player->set_stream(half_second());
    player->set_pitch_scale(c.pitch);
    int finished = 0;
    player->finished.connect([&] { ++finished; });
    player->play(c.from);
    // Stopping one frame short pins the end to an exact frame: in the first case 29 frames have
    // played 0.483 s of the 0.5 s.
    tree.run_frames(c.frames_to_finish - 1);
    EXPECT_TRUE(player->is_playing());
    EXPECT_EQ(finished, 0);
    tree.run_frames(1);
    EXPECT_FALSE(player->is_playing());
    EXPECT_EQ(finished, 1);
    // Further frames must not emit the signal again for the same play.
    tree.run_frames(10);
    EXPECT_EQ(finished, 1);
}

INSTANTIATE_TEST_SUITE_P(Timing, AudioTimingTest,
                         ::testing::Values(TimingCase{1.0f, 0.0, 30}, TimingCase{2.0f, 0.0, 15},
                                           TimingCase{0.5f, 0.0, 60}, TimingCase{1.0f, 0.25, 15}));

TEST_F(AudioPlayerTest, ForwardLoopWrapsBetweenItsPointsAndNeverFinishes) {
    // The loop settings go on a duplicate, so the stream it came from keeps its own.
    auto stream = half_second()->duplicate();
    stream->set_loop_mode(AudioStream::LoopMode::Forward);
    stream->set_loop_begin(100);
    stream->set_loop_end(400);
    auto* player = tree.root()->add_new_child<AudioPlayer>();
    player->set_stream(stream);
    int finished = 0;
    player->finished.connect([&] { ++finished; });
    player->play();
    tree.run_frames(45);   // 0.75 s: 400 frames, then 350 more in the 300-frame loop
    EXPECT_TRUE(player->is_playing());
    // 0.75 s is 750 samples. The first 400 reach the loop end, 300 of the other 350 make one full
    // pass, and the last 50 land at 100 + 50 = 150, or 0.15 s.
    EXPECT_NEAR(player->playback_position(), 0.15, 1e-6);
    tree.run_frames(600);
    EXPECT_TRUE(player->is_playing());
    EXPECT_EQ(finished, 0);
    player->stop();
    EXPECT_FALSE(player->is_playing());
}

TEST_F(AudioPlayerTest, PausablePlayersHoldStillWhileTheTreeIsPaused) {
    auto* pausable = tree.root()->add_new_child<AudioPlayer>("Pausable");
    auto* always = tree.root()->add_new_child<AudioPlayer>("Always");
    always->set_process_mode(ProcessMode::Always);
    for (AudioPlayer* p : {pausable, always}) {
        p->set_stream(half_second());
        p->play();
    }
    tree.run_frames(6);
    tree.set_paused(true);
    tree.run_frames(12);
    // The paused player keeps the 6 frames from before the pause, 0.1 s. The other one also counts
    // the 12 paused frames, and 18 / 60 = 0.3 s.
    EXPECT_NEAR(pausable->playback_position(), 0.1, 1e-6);
    EXPECT_NEAR(always->playback_position(), 0.3, 1e-6);
    tree.set_paused(false);
    // After these 18 frames the pausable player has 24 behind it, 0.4 s of 0.5 s, while the other
    // has had 36 and ran out at 30.
    tree.run_frames(18);
    EXPECT_TRUE(pausable->is_playing());
    EXPECT_FALSE(always->is_playing());
}

TEST_F(AudioPlayerTest, MissingSoundReportsFinishedAtTheEndOfTheFrameWithOneWarning) {
    LogCapture log;
    auto* a = tree.root()->add_new_child<AudioPlayer3D>("A");
    auto* b = tree.root()->add_new_child<AudioPlayer>("B");
    a->set_stream(AudioStream::load_file("/nonexistent/voice_17.wav"));
    b->set_stream(AudioStream::load_file("/nonexistent/voice_17.wav"));
    int finished_a = 0, finished_b = 0;
    a->play();
    b->play();
    // Connected after play(): the report still reaches them.
    a->finished.connect([&] { ++finished_a; });
    b->finished.connect([&] { ++finished_b; });
    // A player without a sound never counts as playing, yet its end is held back until the frame
    // runs, so a caller can still connect after play().
    EXPECT_FALSE(a->is_playing());
    EXPECT_EQ(finished_a + finished_b, 0);
    tree.run_frames(1);
    EXPECT_EQ(finished_a, 1);
    EXPECT_EQ(finished_b, 1);
    tree.run_frames(5);
    EXPECT_EQ(finished_a + finished_b, 2);
    // Both players asked for the same missing file, and the two loads and two plays together log a
    // single warning.
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.contains("voice_17.wav"));
}

TEST_F(AudioPlayerTest, PlayBeforeEnteringTheTreeStartsOnEntryAndLeavingStops) {
    auto player = std::make_unique<AudioPlayer>();
    player->set_stream(half_second());
    player->play();
    // Outside the tree the request to play already counts as playing, though the position only
    // starts to move on entry.
    EXPECT_TRUE(player->is_playing());
    auto* p = static_cast<AudioPlayer*>(tree.root()->add_child(std::move(player)));
    tree.run_frames(3);
    EXPECT_NEAR(p->playback_position(), 0.05, 1e-6);
    int finished = 0;
    p->finished.connect([&] { ++finished; });
    // remove_child hands ownership back. Keeping it in a variable keeps the player alive, so the
    // signal stays connected for the checks below.
    auto detached = tree.root()->remove_child(p);
    EXPECT_FALSE(static_cast<AudioPlayer*>(detached.get())->is_playing());
    tree.run_frames(60);
    // Sixty frames are twice the sound's length, so a voice that had kept running would have
    // reported its end by now. Being stopped by leaving the tree is not reported as finished.
    EXPECT_EQ(finished, 0);
}

struct GainCase {
    AudioPlayer3D::Attenuation attenuation;
    float unit_size, max_distance, distance, volume_db, expected_gain;
};

class AudioGainTest : public AudioPlayerTest, public ::testing::WithParamInterface<GainCase> {};

TEST_P(AudioGainTest, PositionalGainFollowsTheListener) {
    const GainCase& c = GetParam();
    // A listener away from the origin and turned a quarter to the left: it looks down -x.
    Transform listener(math::basis_from_euler(Vec3(0, PI / 2, 0)), Vec3(5, 1, 2));
    AudioServer::set_listener_transform(listener);
    auto* p = tree.root()->add_new_child<AudioPlayer3D>();
    p->set_attenuation(c.attenuation);
    p->set_unit_size(c.unit_size);
    p->set_max_distance(c.max_distance);
    p->set_volume_db(c.volume_db);
    p->set_stream(half_second());
    // The listener looks down -x, so this puts the sound straight ahead at exactly the case's
    // distance.
    p->set_position(listener.origin + Vec3(-c.distance, 0, 0));
    p->play();
    // The gain is already right before a frame has run, so a sound does not start at a wrong
    // level. The second check shows that the frame's update agrees.
    EXPECT_NEAR(p->applied_gain(), c.expected_gain, 1e-4);
    tree.run_frames(1);
    EXPECT_NEAR(p->applied_gain(), c.expected_gain, 1e-4);
    // The distance gain leaves out the player's volume. With 0.25 expected at -6.0206 dB, dividing
    // by 0.5 gives the 0.5 that distance 2 alone causes.
    EXPECT_NEAR(p->current_distance_gain(), c.expected_gain / AudioServer::db_to_linear(c.volume_db), 1e-4);
}

using A = AudioPlayer3D::Attenuation;
// The gain is unit_size / distance, held at 1 when nearer than unit_size: 2 / 8 = 0.25, while 1 /
// 0.3 is cut to 1. A max_distance of 0 sets no limit, and beyond a limit, as at 31 with 30, the
// sound is silent.
INSTANTIATE_TEST_SUITE_P(Gains, AudioGainTest,
                         ::testing::Values(GainCase{A::InverseDistance, 1, 0, 1, 0, 1.0f},
                                           GainCase{A::InverseDistance, 1, 0, 2, 0, 0.5f},
                                           GainCase{A::InverseDistance, 1, 0, 4, 0, 0.25f},
                                           GainCase{A::InverseDistance, 1, 0, 8, 0, 0.125f},
                                           GainCase{A::InverseDistance, 1, 0, 0.3f, 0, 1.0f},
                                           GainCase{A::InverseDistance, 2, 0, 8, 0, 0.25f},
                                           GainCase{A::InverseDistance, 1, 30, 31, 0, 0.0f},
                                           GainCase{A::InverseDistance, 1, 0, 2, -6.0206f, 0.25f},
                                           GainCase{A::Disabled, 1, 0, 40, -12.0412f, 0.25f}));

}  // namespace

namespace {

// With no sound card the device cannot open: one warning, then the silent backend with the same
// timing. (Where a device does open, it must play.)
TEST(AudioDevice, NoDeviceFallsBackToSilenceWithOneWarning) {
    // The capture has to exist before init, which is where the warning is logged.
    LogCapture log;
    const bool opened = AudioServer::init(AudioDriver::Device);
    SceneTree tree;
    tree.service<AudioService>();
    auto* p = tree.root()->add_new_child<AudioPlayer>();
    p->set_stream(half_second());
    p->play();
    if (opened) {
        EXPECT_EQ(AudioServer::driver(), AudioDriver::Device);
        EXPECT_TRUE(p->is_playing());
    } else {
        EXPECT_EQ(AudioServer::driver(), AudioDriver::Null);
        EXPECT_EQ(log.count(LogLevel::Warning), 1);
        tree.run_frames(30);
        EXPECT_FALSE(p->is_playing());
        EXPECT_EQ(log.count(LogLevel::Warning), 1);
    }
    // The returned owner is dropped at once, so the player is destroyed while the server is still
    // running.
    tree.root()->remove_child(p);
    AudioServer::shutdown();
}

}  // namespace
