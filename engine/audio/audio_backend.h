#pragma once
// AudioBackend: what plays the voices of the audio server. The OpenAL Soft backend mixes for a sound
// device (or a loopback device that renders on request); the null backend hears nothing but keeps
// each voice's playback position, advanced by the frame time, so that timing stays the same.
//
// A voice's position is where the output last mixed it. What the listener hears now lies the time
// since that mix further on and the output latency further back: clocks that follow a voice add the
// one and take off the other. The null backend's positions are brought up to date every frame (no
// time since its mix, no latency); the loopback device mixes when rendered, and the frames' time
// passing since then is the time since its mix (no latency); the sound device reports both.
#include <memory>

#include "engine/audio/audio_stream.h"
#include "engine/core/math.h"

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    virtual bool is_silent() const { return false; }

    virtual int create_voice() = 0;
    virtual void destroy_voice(int voice) = 0;
    // Starts the stream from a position in seconds; positional voices are panned by set_direction.
    virtual void play(int voice, std::shared_ptr<const AudioStream> stream, double from_seconds, bool positional) = 0;
    virtual void stop(int voice) = 0;
    virtual void set_paused(int voice, bool paused) = 0;
    virtual void set_gain(int voice, float gain) = 0;               // linear, distance included
    virtual void set_pitch(int voice, float pitch) = 0;
    // Where the sound comes from, in the listener's own axes (-z ahead, y up); only the direction counts.
    virtual void set_direction(int voice, const Vec3& listener_relative) = 0;
    // The frame's time passes for this voice (the null backend moves its position; devices ignore it).
    virtual void advance(int voice, double delta) = 0;
    // False once a sound that does not loop has played to its end.
    virtual bool is_playing(int voice) const = 0;
    virtual double position(int voice) const = 0;                   // seconds into the stream

    // The frame's time passes for the output as a whole (once a frame, before the frame's updates).
    virtual void pass_time(double delta) {}

    virtual int mix_rate() const { return 0; }
    // Seconds between a sample being mixed and being heard.
    virtual double output_latency() const { return 0.0; }
    // Seconds since the output last mixed its voices.
    virtual double time_since_last_mix() const { return 0.0; }
    // Loopback devices only: mixes frames of interleaved stereo float samples.
    virtual bool render(float* interleaved_stereo, int frames) { return false; }
};

}  // namespace engine
