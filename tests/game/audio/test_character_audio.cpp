// The character voice: its linear falloff from the active camera, in decibels, and the platform
// attenuation it falls back to.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/original_character_audio.h"
#include "engine/audio/audio_stream.h"
#include "engine/render/camera.h"
#include "engine/scene/node3d.h"
#include "engine/scene/scene_tree.h"

namespace woolbane {
namespace {

using engine::Vec3;
using Voice = OriginalCharacterAudio;

// Gain is (50 - distance) / 48 between the two bounds, so 14 m gives 36 / 48 = 0.75 and 49 m gives
// 1 / 48. A NaN distance has to come out silent rather than spread into the volume. In decibels a
// gain of 0 is pinned to -100, because its logarithm has no finite value.
TEST(CharacterVoiceGain, FullUpToTwoMetresSilentFromFiftyLinearBetween) {
    struct Case { float distance; float gain; };
    const Case cases[] = {{0.0f, 1.0f}, {2.0f, 1.0f}, {14.0f, 0.75f}, {26.0f, 0.5f},
                          {49.0f, 1.0f / 48.0f}, {50.0f, 0.0f}, {60.0f, 0.0f}, {std::nanf(""), 0.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Voice::distance_gain(c.distance), c.gain) << c.distance;
    EXPECT_NEAR(Voice::gain_db(0.5f), -6.0206f, 1e-3f);
    EXPECT_FLOAT_EQ(Voice::gain_db(0.0f), -100.0f);
    EXPECT_FLOAT_EQ(Voice::gain_db(1.0f), 0.0f);
}

class CharacterVoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree = std::make_unique<engine::SceneTree>();
        auto scene = std::make_unique<engine::Node3D>("Level");
        // The raw pointer is taken before the move: the tree owns the scene afterwards, so root is
        // valid only as long as tree is.
        root = scene.get();
        tree->set_current_scene(std::move(scene));
    }
    engine::Camera* add_camera(const Vec3& at) {
        auto* camera = root->add_new_child<engine::Camera>("Camera");
        camera->set_position(at);
        camera->make_current();
        return camera;
    }
    Voice* add_voice(const Vec3& at) {
        // The child count keeps the names apart: with one camera present, the first voice is
        // Voice1.
        auto* voice = root->add_new_child<Voice>("Voice" + std::to_string(root->child_count()));
        voice->set_position(at);
        return voice;
    }
    std::unique_ptr<engine::SceneTree> tree;
    engine::Node3D* root = nullptr;
};

TEST_F(CharacterVoiceTest, NativeFalloffSetsTheVolumeFromTheDistanceToTheCamera) {
    add_camera(Vec3(0, 1, 0));
    struct Case { Vec3 at; float base; float volume; };
    // Each expected volume is the base plus the gain in decibels: past 50 m that is -3 - 100 =
    // -103.
    const Case cases[] = {
        {Vec3(0, 1, 26), -3.0f, -3.0f - 6.0206f},   // half gain
        {Vec3(1, 1, 0), 0.0f, 0.0f},                // within 2 m
        {Vec3(60, 1, 0), -3.0f, -103.0f},           // the floor: 100 dB below
    };
    for (const Case& c : cases) {
        Voice* voice = add_voice(c.at);
        voice->configure_native(true, c.base);
        EXPECT_TRUE(voice->native_falloff);
        EXPECT_FLOAT_EQ(voice->source_volume_db, c.base);
        // The player's own attenuation must be off here, or distance would be counted twice.
        EXPECT_EQ(voice->attenuation(), engine::AudioPlayer3D::Attenuation::Disabled);
        EXPECT_EQ(voice->max_distance(), 0.0f);
        EXPECT_NEAR(voice->volume_db(), c.volume, 1e-3f) << c.at.x << "," << c.at.z;
        voice->queue_free();
    }
}

TEST_F(CharacterVoiceTest, PlatformAttenuationWhenOffAndNoChangeWithoutACamera) {
    Voice* voice = add_voice(Vec3(0, 0, 40));
    voice->configure_native(true, -4.0f);
    EXPECT_FLOAT_EQ(voice->volume_db(), -4.0f);   // no camera: the base volume stands
    voice->update_gain();
    EXPECT_FLOAT_EQ(voice->volume_db(), -4.0f);

    add_camera(Vec3(0));
    // At 40 m the native falloff would take off about 13.6 dB (gain 10 / 48), so a volume equal to
    // the base shows that it is off even with a camera present.
    voice->configure_native(false, -2.0f);
    EXPECT_FALSE(voice->native_falloff);
    EXPECT_EQ(voice->attenuation(), engine::AudioPlayer3D::Attenuation::InverseDistance);
    EXPECT_FLOAT_EQ(voice->max_distance(), 30.0f);
    EXPECT_FLOAT_EQ(voice->volume_db(), -2.0f);
}

TEST_F(CharacterVoiceTest, APlayingVoiceFollowsTheCameraEveryFrame) {
    engine::Camera* camera = add_camera(Vec3(0));
    Voice* voice = add_voice(Vec3(0, 0, 2));
    // Four seconds of mono samples outlast the three frames advanced here, so the voice cannot run
    // out before stop().
    voice->set_stream(engine::AudioStream::from_samples(std::vector<float>(44100 * 4, 0.1f), 1, 44100, "tone"));
    voice->configure_native(true, 0.0f);
    voice->play();
    tree->advance(1.0 / 60.0);
    ASSERT_TRUE(voice->is_playing());
    EXPECT_NEAR(voice->volume_db(), 0.0f, 1e-4f);
    camera->set_position(Vec3(0, 0, -24));   // 26 m away now
    tree->advance(1.0 / 60.0);
    EXPECT_NEAR(voice->volume_db(), -6.0206f, 1e-3f);
    voice->stop();
    // The camera now stands on the voice, where following it would give 0 dB.
    camera->set_position(Vec3(0, 0, 2));
    tree->advance(1.0 / 60.0);
    EXPECT_NEAR(voice->volume_db(), -6.0206f, 1e-3f);   // stopped voices are left alone
}

}  // namespace
}  // namespace woolbane
