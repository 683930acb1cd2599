#pragma once
// AudioStream: a decoded sound (WAV, OGG and the other formats libsndfile reads) with its loop
// settings. Loaded streams are cached by path and shared: take a duplicate() before changing the loop
// settings of one (the copy shares the samples).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioStream {
public:
    enum class LoopMode { Disabled, Forward };

    // A sound of the resource tree ("assets/audio/sfx/land.wav", or extension-less through the
    // resource table). Cached by path; nullptr with one warning naming the file when it cannot be read
    // or decoded (the failure is cached too, so the warning is not repeated).
    static std::shared_ptr<AudioStream> load(std::string_view path);
    // A sound file outside the resource tree (tools, tests); cached by its path as well.
    static std::shared_ptr<AudioStream> load_file(const std::string& file_path);
    // Decodes an encoded file held in memory; `name` is used in messages. Not cached.
    static std::shared_ptr<AudioStream> from_memory(const std::vector<uint8_t>& bytes, std::string name);
    // Wraps interleaved samples in [-1, 1]. Not cached.
    static std::shared_ptr<AudioStream> from_samples(std::vector<float> interleaved, int channels, int mix_rate,
                                                     std::string name = "");
    static void clear_cache();

    // A copy with its own loop settings, sharing the decoded samples.
    std::shared_ptr<AudioStream> duplicate() const;

    const std::string& path() const { return path_; }
    int channels() const { return channels_; }
    int mix_rate() const { return mix_rate_; }                 // frames per second
    int64_t frames() const { return frames_; }                 // samples per channel
    double length() const { return mix_rate_ > 0 ? double(frames_) / mix_rate_ : 0.0; }   // seconds
    const std::vector<float>& samples() const { return *samples_; }   // interleaved
    // Identifies the shared sample data (copies from duplicate() report the same id).
    uintptr_t data_id() const { return reinterpret_cast<uintptr_t>(samples_.get()); }

    // Looping forward between two sample positions (frames): from loop_begin up to loop_end, where a
    // loop_end of 0 (or past the end) means the last sample. Values are clamped to the sound.
    LoopMode loop_mode() const { return loop_mode_; }
    void set_loop_mode(LoopMode mode) { loop_mode_ = mode; }
    int64_t loop_begin() const { return loop_begin_; }
    int64_t loop_end() const;                                  // resolved: never 0 for a non-empty sound
    void set_loop_begin(int64_t frame);
    void set_loop_end(int64_t frame);
    // Forward loop over the whole sound.
    void set_loop(bool on);

private:
    AudioStream() = default;
    static std::shared_ptr<AudioStream> decode(const std::vector<uint8_t>& bytes, const std::string& name);

    std::string path_;
    int channels_ = 1;
    int mix_rate_ = 44100;
    int64_t frames_ = 0;
    std::shared_ptr<const std::vector<float>> samples_;
    LoopMode loop_mode_ = LoopMode::Disabled;
    int64_t loop_begin_ = 0;
    int64_t loop_end_ = 0;
};

}  // namespace engine
