// The process-wide backend, its start-up and fallback, and the listener.
#include "engine/audio/audio_server.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/audio/null_audio_backend.h"
#include "engine/audio/openal_audio_backend.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// The listener and its inverse are set together and must stay a pair. The generation only has to
// differ between backends: voices store it and compare for equality.
struct ServerState {
    std::unique_ptr<AudioBackend> backend;
    AudioDriver driver = AudioDriver::Null;
    uint64_t generation = 0;
    Transform listener;
    Transform listener_inverse;
};

ServerState& state() {
    static ServerState s;
    return s;
}

void replace_backend(std::unique_ptr<AudioBackend> backend, AudioDriver driver) {
    ServerState& s = state();
    s.backend.reset();   // the old context goes before a new one is made current
    s.backend = std::move(backend);
    s.driver = driver;
    // Every replacement counts, even with nothing, so a successful device start raises the number
    // by 2.
    ++s.generation;
}

}  // namespace

bool AudioServer::init(AudioDriver driver) {
    if (driver != AudioDriver::Null) {
        std::string error;
        const auto target = driver == AudioDriver::Loopback ? OpenAlAudioBackend::Target::Loopback
                                                            : OpenAlAudioBackend::Target::Device;
        // Closes the running backend before the new one opens, and leaves the driver as Null if
        // opening fails.
        replace_backend(nullptr, AudioDriver::Null);
        if (auto al = OpenAlAudioBackend::open(target, &error)) {
            replace_backend(std::move(al), driver);
            return true;
        }
        Log::warning("Audio: " + error + "; the game runs without sound");
    }
    replace_backend(std::make_unique<NullAudioBackend>(), AudioDriver::Null);
    // Reached by a request for Null and by a failed start alike; only the first is a success.
    return driver == AudioDriver::Null;
}

void AudioServer::shutdown() {
    ServerState& s = state();
    s.backend.reset();
    s.driver = AudioDriver::Null;
    ++s.generation;
}

AudioDriver AudioServer::driver() { return state().driver; }

AudioBackend& AudioServer::backend() {
    ServerState& s = state();
    if (!s.backend) replace_backend(std::make_unique<NullAudioBackend>(), AudioDriver::Null);
    return *s.backend;
}

uint64_t AudioServer::generation() {
    // Called for its side effect: starting the null backend raises the generation, so reading the
    // number first would return one that is stale at the next backend() call.
    backend();
    return state().generation;
}

void AudioServer::set_listener_transform(const Transform& transform) {
    ServerState& s = state();
    s.listener = transform;
    // Dropping the scale keeps distances in metres: under a camera scaled by 2, a point 10 m away
    // would otherwise come out at 5.
    s.listener_inverse = transform.orthonormalized().affine_inverse();
}

const Transform& AudioServer::listener_transform() { return state().listener; }

Vec3 AudioServer::to_listener_space(const Vec3& world_point) { return state().listener_inverse.xform(world_point); }

// 0 dB gives 1, -20 dB gives 0.1 and -6 dB about 0.5.
float AudioServer::db_to_linear(float db) { return std::pow(10.0f, db / 20.0f); }

float AudioServer::linear_to_db(float gain) { return 20.0f * std::log10(std::max(gain, 1e-5f)); }

}  // namespace engine
