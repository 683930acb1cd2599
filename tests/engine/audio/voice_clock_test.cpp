// What clocks that follow a voice read: the playback position, the time since the last mix, the
// output latency and the stream's length, exact on the null backend and the loopback device; and a
// voice whose sound did not load, which is over at once instead of playing for ever.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_player.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "sound_fixture.h"

using namespace engine;

namespace {

constexpr int NULL_RATE = 1000;

class NullVoiceClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioServer::init(AudioDriver::Null);
        tree.service<AudioService>();
    }
    void TearDown() override { AudioServer::shutdown(); }
    SceneTree tree;
};

TEST_F(NullVoiceClockTest, AVoiceWhoseSoundDidNotLoadIsOverAtOnce) {
    LogCapture log;
    auto* global = tree.root()->add_new_child<AudioPlayer>();
    auto detached = std::make_unique<AudioPlayer3D>();
    global->set_stream_path("assets/audio/voices/missing.wav");
    detached->set_stream_path("assets/audio/voices/missing.wav");
    for (const SoundPlayback* player : {static_cast<SoundPlayback*>(global), static_cast<SoundPlayback*>(detached.get())}) {
        EXPECT_FALSE(player->has_sound());
        EXPECT_DOUBLE_EQ(player->stream_length(), 0.0);
    }
    int ended = 0;
    global->finished.connect([&] { ++ended; });
    detached->finished.connect([&] { ++ended; });
    global->play();
    detached->play();   // not in a tree yet: still not playing
    EXPECT_FALSE(global->is_playing());
    EXPECT_FALSE(detached->is_playing());
    tree.run_frames(1);
    EXPECT_EQ(ended, 1);
    // The detached one reports its end as soon as it is in a tree.
    tree.root()->add_child(std::move(detached));
    tree.run_frames(1);
    EXPECT_EQ(ended, 2);
    tree.run_frames(5);
    EXPECT_EQ(ended, 2);
}

TEST_F(NullVoiceClockTest, TheAudiblePositionIsThePlaybackPosition) {
    auto* player = tree.root()->add_new_child<AudioPlayer>();
    player->set_stream(AudioStream::from_samples(audio_test::sine(NULL_RATE / 2, 1, NULL_RATE, 0.5f), 1, NULL_RATE));
    EXPECT_TRUE(player->has_sound());
    EXPECT_DOUBLE_EQ(player->stream_length(), 0.5);
    player->play();
    tree.run_frames(12);
    EXPECT_DOUBLE_EQ(AudioServer::time_since_last_mix(), 0.0);
    EXPECT_DOUBLE_EQ(AudioServer::output_latency(), 0.0);
    EXPECT_NEAR(player->playback_position(), 0.2, 1e-9);
    EXPECT_DOUBLE_EQ(player->audible_position(), player->playback_position());
}

class LoopbackVoiceClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!AudioServer::init(AudioDriver::Loopback)) GTEST_SKIP() << "no OpenAL loopback device";
        tree.service<AudioService>();
    }
    void TearDown() override { AudioServer::shutdown(); }
    void render(int frames) {
        std::vector<float> mix(2 * size_t(frames));
        ASSERT_TRUE(AudioServer::render_loopback(mix.data(), frames));
    }
    SceneTree tree;
};

TEST_F(LoopbackVoiceClockTest, PositionsCountRenderedSamplesAndTheTimeSinceTheRender) {
    const int rate = AudioServer::mix_rate();
    ASSERT_GT(rate, 0);
    auto* player = tree.root()->add_new_child<AudioPlayer>();
    player->set_stream(AudioStream::from_samples(audio_test::sine(rate, 1, rate, 0.25f), 1, rate, "one second"));
    EXPECT_DOUBLE_EQ(player->stream_length(), 1.0);
    player->play();
    render(rate / 10);
    EXPECT_DOUBLE_EQ(player->playback_position(), 0.1);
    EXPECT_DOUBLE_EQ(AudioServer::time_since_last_mix(), 0.0);
    EXPECT_DOUBLE_EQ(AudioServer::output_latency(), 0.0);

    // Frames pass without a render: the position holds, the time since the mix grows.
    tree.advance(0.02);
    tree.advance(0.03);
    EXPECT_DOUBLE_EQ(player->playback_position(), 0.1);
    EXPECT_NEAR(AudioServer::time_since_last_mix(), 0.05, 1e-12);
    EXPECT_NEAR(player->audible_position(), 0.15, 1e-12);

    render(rate / 4);
    EXPECT_DOUBLE_EQ(player->playback_position(), 0.35);
    EXPECT_DOUBLE_EQ(AudioServer::time_since_last_mix(), 0.0);
    EXPECT_DOUBLE_EQ(player->audible_position(), 0.35);
}

}  // namespace
