#pragma once
// AudioVoice: the playback state shared by the sound players: stream, volume, pitch, playing, and the
// backend voice behind them (held only while a sound plays). A voice plays only while active (its
// player is in a tree); play() on an inactive voice starts when it becomes active. Playing a missing
// stream (a sound that did not load) is over at once: the voice never reports playing, and its end is
// reported at the next update, so that whoever waits for the end is not left waiting.
#include <cstdint>
#include <memory>

#include "engine/audio/audio_stream.h"
#include "engine/core/math.h"

namespace engine {

class AudioVoice {
public:
    explicit AudioVoice(bool positional) : positional_(positional) {}
    ~AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    void set_stream(std::shared_ptr<AudioStream> stream);   // stops what plays
    const std::shared_ptr<AudioStream>& stream() const { return stream_; }
    // A stream with samples to play.
    bool has_sound() const { return stream_ && stream_->frames() > 0; }
    double stream_length() const { return stream_ ? stream_->length() : 0.0; }

    void play(double from_seconds = 0.0);
    void stop();
    bool is_playing() const { return playing_ || requested_; }
    double playback_position() const;

    void set_volume_db(float db);
    float volume_db() const { return volume_db_; }
    void set_pitch_scale(float pitch);
    float pitch_scale() const { return pitch_; }

    // In a tree or not; leaving stops the sound (without a finished report).
    void set_active(bool active);
    bool active() const { return active_; }

    // Gain from distance (1 for global players) and the direction in listener space, applied at once.
    void set_spatial(float distance_gain, const Vec3& listener_relative);
    // The linear gain last handed to the backend: volume times distance gain.
    float applied_gain() const { return applied_gain_; }

    // Once per frame: the frame's time passes (paused voices hold still). True when the sound ended in
    // this update, or was missing when played.
    bool update(double delta, bool paused);

private:
    bool ensure_backend_voice();
    void release_backend_voice();
    void start(double from_seconds);
    void push_params();

    std::shared_ptr<AudioStream> stream_;
    bool positional_;
    bool active_ = false;
    bool playing_ = false;
    bool requested_ = false;        // play() while inactive
    double requested_from_ = 0.0;
    bool finish_pending_ = false;
    bool paused_ = false;
    float volume_db_ = 0.0f;
    float pitch_ = 1.0f;
    float distance_gain_ = 1.0f;
    Vec3 direction_{0.0f};
    float applied_gain_ = 1.0f;
    int voice_ = -1;
    uint64_t generation_ = 0;
};

}  // namespace engine
