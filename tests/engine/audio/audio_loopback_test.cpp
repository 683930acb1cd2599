// The real mixing path: OpenAL Soft's loopback device renders positional players, and the peaks of
// what it mixes fall off with distance by number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_player_3d.h"
#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream.h"
#include "engine/scene/scene_tree.h"
#include "sound_fixture.h"

using namespace engine;

namespace {

// Checks positional sound through ratios and comparisons of sampled peaks, not absolute levels.
// SetUp opens the loopback driver and resets the listener, which is shared static state that the
// panning test turns. The tests then build a tone at the device's own mix rate, play it, and pull
// the mix on demand with render_loopback. Buffers are interleaved stereo, two floats per frame.
class AudioLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip leaves SetUp at once and the test body does not run, but TearDown still does,
        // so shutdown() is also called after a failed init.
        if (!AudioServer::init(AudioDriver::Loopback)) GTEST_SKIP() << "no OpenAL loopback device";
        AudioServer::set_listener_transform(Transform());
        tree.service<AudioService>();
    }
    void TearDown() override { AudioServer::shutdown(); }

    // The loudest sample mixed over a stretch well after the start.
    float peak_of(AudioPlayer3D& player) {
        player.play();
        std::vector<float> mix(2 * 8192);
        EXPECT_TRUE(AudioServer::render_loopback(mix.data(), 8192));
        player.stop();
        float peak = 0.0f;
        for (size_t i = 2 * 2048; i < mix.size(); ++i) peak = std::max(peak, std::abs(mix[i]));
        // These 1024 frames are rendered after stop() and thrown away, so what is left of this
        // voice does not count in the next peak.
        std::vector<float> flush(2 * 1024);
        AudioServer::render_loopback(flush.data(), 1024);
        return peak;
    }

    SceneTree tree;
};

TEST_F(AudioLoopbackTest, MixedPeaksFallOffWithDistance) {
    const int rate = AudioServer::mix_rate();
    ASSERT_GT(rate, 0);
    auto tone = AudioStream::from_samples(audio_test::sine(rate, 1, rate, 0.25f), 1, rate, "tone");
    auto* p = tree.root()->add_new_child<AudioPlayer3D>();
    p->set_stream(tone);
    p->set_position(Vec3(0, 0, -1));
    const float reference = peak_of(*p);
    // The reference is the divisor for every row below, so a silent mix has to stop the test here.
    ASSERT_GT(reference, 0.05f);

    struct Row {
        AudioPlayer3D::Attenuation attenuation;
        float distance, volume_db, ratio;
    };
    using A = AudioPlayer3D::Attenuation;
    // The reference was taken at distance 1. Inverse distance gives 1/2, 1/4 and 1/8 of it. With
    // attenuation off, distance 8 changes nothing and only the volume counts: 10^(-6.0206/20) =
    // 0.5.
    for (const Row& r : {Row{A::InverseDistance, 2, 0, 0.5f}, Row{A::InverseDistance, 4, 0, 0.25f},
                         Row{A::InverseDistance, 8, 0, 0.125f}, Row{A::Disabled, 8, -6.0206f, 0.5f}}) {
        SCOPED_TRACE(r.distance);
        p->set_attenuation(r.attenuation);
        p->set_volume_db(r.volume_db);
        p->set_position(Vec3(0, 0, -r.distance));
        EXPECT_NEAR(peak_of(*p) / reference, r.ratio, 0.01f);
    }
}

TEST_F(AudioLoopbackTest, PanningFollowsTheListenersAxes) {
    const int rate = AudioServer::mix_rate();
    auto tone = AudioStream::from_samples(audio_test::sine(rate, 1, rate, 0.25f), 1, rate, "tone");
    auto* p = tree.root()->add_new_child<AudioPlayer3D>();
    p->set_stream(tone);
    // The listener looks down +x, so a sound at +z is on its right.
    AudioServer::set_listener_transform(Transform(math::basis_from_euler(Vec3(0, -PI / 2, 0)), Vec3(0.0f)));
    p->set_position(Vec3(0, 0, 3));
    p->play();
    std::vector<float> mix(2 * 8192);
    ASSERT_TRUE(AudioServer::render_loopback(mix.data(), 8192));
    float left = 0.0f, right = 0.0f;
    for (size_t f = 2048; f < 8192; ++f) {
        left = std::max(left, std::abs(mix[2 * f]));
        right = std::max(right, std::abs(mix[2 * f + 1]));
    }
    EXPECT_GT(right, 2.0f * left);
}

}  // namespace
