#pragma once
// AudioPlayer3D: a node that plays a sound at its position. Either inverse-distance attenuation
// (full volume up to `unit_size` metres, then unit_size / distance, silent beyond `max_distance` when
// that is above 0), or none, with the volume set by code. Panned around the listener.
#include <memory>
#include <string>

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_stream.h"
#include "engine/audio/audio_voice.h"
#include "engine/audio/sound_playback.h"
#include "engine/scene/node3d.h"
#include "engine/scene/signal.h"

namespace engine {

class AudioPlayer3D : public Node3D, public AudioService::Client, public SoundPlayback {
public:
    enum class Attenuation { InverseDistance, Disabled };
    static constexpr float DEFAULT_UNIT_SIZE = 1.0f;

    AudioPlayer3D() : Node3D("AudioPlayer3D") {}
    explicit AudioPlayer3D(std::string name) : Node3D(std::move(name)) {}
    ~AudioPlayer3D() override;
    const char* type_name() const override { return "AudioPlayer3D"; }

    // The gain of a sound `distance` metres from the listener.
    static float distance_gain(Attenuation attenuation, float distance, float unit_size, float max_distance);

    void set_stream(std::shared_ptr<AudioStream> stream) { voice_.set_stream(std::move(stream)); }
    void set_stream_path(std::string_view path) { set_stream(AudioStream::load(path)); }
    const std::shared_ptr<AudioStream>& stream() const { return voice_.stream(); }

    void play(double from_seconds = 0.0);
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

    void set_attenuation(Attenuation a) { attenuation_ = a; }
    Attenuation attenuation() const { return attenuation_; }
    void set_max_distance(float metres) { max_distance_ = metres; }   // 0: no limit
    float max_distance() const { return max_distance_; }
    void set_unit_size(float metres) { unit_size_ = metres; }         // the distance heard at full volume
    float unit_size() const { return unit_size_; }

    // The distance gain for the current listener, and the linear gain last applied (volume included).
    float current_distance_gain() const;
    float applied_gain() const { return voice_.applied_gain(); }

    Signal<> finished;

    // "stream", "volume_db", "pitch_scale", "autoplay", "attenuation" ("inverse" or "disabled"),
    // "max_distance", "unit_size", plus the Node3D settings.
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;

private:
    bool audio_update(double delta) override;
    void audio_finished() override { finished.emit(); }
    void refresh_spatial();

    AudioVoice voice_{true};
    Attenuation attenuation_ = Attenuation::InverseDistance;
    float max_distance_ = 0.0f;
    float unit_size_ = DEFAULT_UNIT_SIZE;
    bool autoplay_ = false;
    bool autoplayed_ = false;
};

}  // namespace engine
