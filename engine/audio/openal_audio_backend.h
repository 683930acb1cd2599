#pragma once
// OpenAlAudioBackend: voices mixed by OpenAL Soft, either for the sound device or for a loopback device
// that mixes only when asked (tests and offline renders; it needs no sound card). Distance attenuation
// is computed by the players themselves, so OpenAL only pans: sources sit around the listener at unit
// distance with no rolloff. Positions are read in whole samples, so the loopback's are exact; the
// loopback counts the frames' time since its last render as the time since its mix. The device's
// latency and mix times come from its clock (ALC_SOFT_device_clock) when it has one.
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

namespace engine {

class OpenAlAudioBackend : public AudioBackend {
public:
    enum class Target { Device, Loopback };
    static constexpr int LOOPBACK_MIX_RATE = 44100;

    // nullptr when the device cannot be opened; `error` then says why.
    static std::unique_ptr<OpenAlAudioBackend> open(Target target, std::string* error);
    ~OpenAlAudioBackend() override;

    const char* name() const override;
    int create_voice() override;
    void destroy_voice(int voice) override;
    void play(int voice, std::shared_ptr<const AudioStream> stream, double from_seconds, bool positional) override;
    void stop(int voice) override;
    void set_paused(int voice, bool paused) override;
    void set_gain(int voice, float gain) override;
    void set_pitch(int voice, float pitch) override;
    void set_direction(int voice, const Vec3& listener_relative) override;
    void advance(int, double) override {}
    void pass_time(double delta) override;
    bool is_playing(int voice) const override;
    double position(int voice) const override;
    int mix_rate() const override;
    double output_latency() const override;
    double time_since_last_mix() const override;
    bool render(float* interleaved_stereo, int frames) override;

private:
    struct Impl;
    explicit OpenAlAudioBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
