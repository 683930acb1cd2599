#pragma once
// AudioPlayer: a node that plays a sound without position (music, interface sounds, non-positional
// effects). Volume in decibels, pitch scale, play from a position, loop through the stream's loop
// points, and `finished` when a sound that does not loop has ended (or could not be loaded).
// A pausable player holds still while the tree is paused.
#include <memory>
#include <string>

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_stream.h"
#include "engine/audio/audio_voice.h"
#include "engine/audio/sound_playback.h"
#include "engine/scene/node.h"
#include "engine/scene/signal.h"

namespace engine {

class AudioPlayer : public Node, public AudioService::Client, public SoundPlayback {
public:
    AudioPlayer() : Node("AudioPlayer") {}
    explicit AudioPlayer(std::string name) : Node(std::move(name)) {}
    ~AudioPlayer() override;
    const char* type_name() const override { return "AudioPlayer"; }

    void set_stream(std::shared_ptr<AudioStream> stream) { voice_.set_stream(std::move(stream)); }
    // Loads through the sound cache; a missing file leaves no stream (play() then finishes at once).
    void set_stream_path(std::string_view path) { set_stream(AudioStream::load(path)); }
    const std::shared_ptr<AudioStream>& stream() const { return voice_.stream(); }

    void play(double from_seconds = 0.0) { voice_.play(from_seconds); }
    void stop() { voice_.stop(); }
    bool is_playing() const override { return voice_.is_playing(); }
    double playback_position() const override { return voice_.playback_position(); }
    double stream_length() const override { return voice_.stream_length(); }
    bool has_sound() const override { return voice_.has_sound(); }

    void set_volume_db(float db) { voice_.set_volume_db(db); }
    float volume_db() const { return voice_.volume_db(); }
    void set_pitch_scale(float pitch) { voice_.set_pitch_scale(pitch); }
    float pitch_scale() const { return voice_.pitch_scale(); }
    void set_autoplay(bool on) { autoplay_ = on; }
    bool autoplay() const { return autoplay_; }
    float applied_gain() const { return voice_.applied_gain(); }

    Signal<> finished;

    // "stream" (sound path), "volume_db", "pitch_scale", "autoplay".
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;

private:
    bool audio_update(double delta) override;
    void audio_finished() override { finished.emit(); }

    AudioVoice voice_{false};
    bool autoplay_ = false;
    bool autoplayed_ = false;
};

}  // namespace engine
