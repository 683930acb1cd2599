#pragma once
// NullAudioBackend: no sound at all, but every voice keeps its playback position (advanced by the
// frame time, scaled by the pitch, looping forward between the stream's loop points), so that
// is_playing and finished behave exactly as with a device, and deterministically.
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    bool is_silent() const override { return true; }

    int create_voice() override;
    void destroy_voice(int voice) override;
    void play(int voice, std::shared_ptr<const AudioStream> stream, double from_seconds, bool positional) override;
    void stop(int voice) override;
    void set_paused(int voice, bool paused) override;
    void set_gain(int voice, float gain) override;
    void set_pitch(int voice, float pitch) override;
    void set_direction(int voice, const Vec3&) override {}
    void advance(int voice, double delta) override;
    bool is_playing(int voice) const override;
    double position(int voice) const override;

    float gain(int voice) const;

private:
    struct Voice {
        bool used = false;
        bool playing = false;
        bool paused = false;
        std::shared_ptr<const AudioStream> stream;
        double frame = 0.0;      // position in frames of the stream
        float gain = 1.0f;
        float pitch = 1.0f;
    };
    Voice* get(int voice);
    const Voice* get(int voice) const;
    std::vector<Voice> voices_;
};

}  // namespace engine
