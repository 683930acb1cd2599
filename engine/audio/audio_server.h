#pragma once
// AudioServer: the process-wide sound output. It runs one backend: the sound device through OpenAL
// Soft, a loopback device that mixes on request (tests), or the null backend, which is silent but keeps
// playback time. Without a sound device the game carries on with the null backend after one warning.
// Players (AudioPlayer, AudioPlayer3D) reach it through AudioVoice; the listener follows whatever the
// renderer or the game sets as the current camera.
#include <cstdint>

#include "engine/audio/audio_backend.h"
#include "engine/core/math.h"

namespace engine {

enum class AudioDriver { Null, Device, Loopback };

class AudioServer {
public:
    // Starts the driver, replacing the running one (voices of the old one stop). Device and Loopback fall
    // back to Null when they cannot start (Device with one warning); the result says whether the
    // requested driver runs.
    static bool init(AudioDriver driver);
    static void shutdown();
    // The running driver; the null backend starts by itself on first use.
    static AudioDriver driver();
    static AudioBackend& backend();
    static bool is_silent() { return backend().is_silent(); }
    // Changes whenever the backend is replaced, so that voices of an old backend are dropped.
    static uint64_t generation();

    // Where the sound is heard from: the current camera's global transform (-z ahead, y up).
    static void set_listener_transform(const Transform& transform);
    static const Transform& listener_transform();
    // A point in the listener's own axes.
    static Vec3 to_listener_space(const Vec3& world_point);

    // Once a frame, before the frame's updates (the tree's audio service calls it).
    static void pass_time(double delta) { backend().pass_time(delta); }
    static int mix_rate() { return backend().mix_rate(); }
    static double output_latency() { return backend().output_latency(); }
    static double time_since_last_mix() { return backend().time_since_last_mix(); }
    // Loopback only: mixes frames of interleaved stereo float samples; false for other drivers.
    static bool render_loopback(float* interleaved_stereo, int frames) { return backend().render(interleaved_stereo, frames); }

    static float db_to_linear(float db);
    static float linear_to_db(float gain);   // floors the gain at 1e-5 (-100 dB)
};

}  // namespace engine
