// Loading sounds through the resource tree: formats, extension-less paths, the cache, loop settings
// and missing files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/audio_stream.h"
#include "engine/core/log.h"
#include "engine/io/resource_fs.h"
#include "sound_fixture.h"
#include "support/test_paths.h"

using namespace engine;

namespace {

// Loads real sound files from a temporary resource root. The suite writes the files and mounts the
// root once, and the tests share both that root and the stream cache, so a test that wants its own
// loop settings works on a duplicate. The checks cover format and length, sharing of sample data,
// and loads that fail.
class AudioStreamTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = new testing_support::TempDir();
        std::filesystem::create_directories(root_->file("assets/audio"));
        ASSERT_TRUE(audio_test::write_sound(root_->file("assets/audio/beep.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2205, 1, 22050));
        ASSERT_TRUE(audio_test::write_sound(root_->file("assets/audio/tone.ogg"), SF_FORMAT_OGG | SF_FORMAT_VORBIS, 4800, 2, 48000));
        std::filesystem::create_directories(root_->file("scenes"));
        ASSERT_TRUE(ResourceFS::init(root_->path()));
    }
    static void TearDownTestSuite() {
        // The cache is static and would otherwise keep streams from this root for later suites. It
        // is emptied before the file system closes and the directory goes.
        AudioStream::clear_cache();
        ResourceFS::shutdown();
        delete root_;
        root_ = nullptr;
    }
    static testing_support::TempDir* root_;
};
testing_support::TempDir* AudioStreamTest::root_ = nullptr;

TEST_F(AudioStreamTest, LoadsWavAndOggWithTheirFormat) {
    struct Row {
        const char* path;
        int channels, rate;
        int64_t frames;
    };
    // The second row names the same file without its extension and must find the WAV. Each sound
    // lasts 0.1 s: 2205 / 22050 and 4800 / 48000.
    for (const Row& r : {Row{"assets/audio/beep.wav", 1, 22050, 2205}, Row{"assets/audio/beep", 1, 22050, 2205},
                         Row{"assets/audio/tone.ogg", 2, 48000, 4800}}) {
        SCOPED_TRACE(r.path);
        auto s = AudioStream::load(r.path);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->channels(), r.channels);
        EXPECT_EQ(s->mix_rate(), r.rate);
        EXPECT_EQ(s->frames(), r.frames);
        EXPECT_NEAR(s->length(), double(r.frames) / r.rate, 1e-9);
    }
    // This compares pointers: a second load returns the cached stream itself, not an equal copy.
    EXPECT_EQ(AudioStream::load("assets/audio/beep.wav"), AudioStream::load("assets/audio/beep.wav"));
}

TEST_F(AudioStreamTest, DuplicateHasItsOwnLoopAndSharesSamples) {
    auto shared = AudioStream::load("assets/audio/beep.wav");
    ASSERT_TRUE(shared);
    auto looped = shared->duplicate();
    looped->set_loop_mode(AudioStream::LoopMode::Forward);
    looped->set_loop_begin(100);
    looped->set_loop_end(99999);   // clamped to the sound
    EXPECT_EQ(looped->loop_end(), 2205);
    EXPECT_EQ(looped->loop_begin(), 100);
    EXPECT_EQ(shared->loop_mode(), AudioStream::LoopMode::Disabled);
    EXPECT_EQ(looped->data_id(), shared->data_id());
}

TEST_F(AudioStreamTest, MissingAndBrokenFilesWarnOnceAndGiveNothing) {
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(root_->file("assets/audio/broken.wav")) << "RIFF but not really";
    // Three ways to fail: a file that is absent, one that cannot be decoded, and a path that leads
    // out of the root.
    for (const char* path : {"assets/audio/nothing_here.wav", "assets/audio/broken.wav", "../outside.wav"}) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_FALSE(AudioStream::load(path));
        // The second load fails again but adds no warning. The capture is new for each path, so
        // the count of 1 covers just these two loads.
        EXPECT_FALSE(AudioStream::load(path));
        EXPECT_EQ(log.count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.contains(std::filesystem::path(path).stem().string()));
    }
}

}  // namespace
