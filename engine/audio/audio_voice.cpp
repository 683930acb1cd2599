// Playback state of one sound player over the server's backend.
#include "engine/audio/audio_voice.h"

#include <algorithm>

#include "engine/audio/audio_server.h"

namespace engine {

AudioVoice::~AudioVoice() { release_backend_voice(); }

// The generation is read first because that call may itself start a backend. A negative result
// from create_voice() means no voice was available.
bool AudioVoice::ensure_backend_voice() {
    const uint64_t gen = AudioServer::generation();
    if (voice_ >= 0 && gen == generation_) return true;
    voice_ = AudioServer::backend().create_voice();   // a voice of an older backend died with it
    generation_ = gen;
    return voice_ >= 0;
}

void AudioVoice::release_backend_voice() {
    // The same number may belong to another player's voice in a newer backend, so it is destroyed
    // only in the backend that issued it.
    if (voice_ >= 0 && generation_ == AudioServer::generation()) AudioServer::backend().destroy_voice(voice_);
    voice_ = -1;
}

void AudioVoice::set_stream(std::shared_ptr<AudioStream> stream) {
    stop();
    stream_ = std::move(stream);
}

void AudioVoice::set_volume_db(float db) {
    volume_db_ = db;
    // Computed even while nothing plays, so that applied_gain() stays current: -6 dB at a distance
    // gain of 0.5 gives about 0.25.
    applied_gain_ = AudioServer::db_to_linear(volume_db_) * distance_gain_;
    if (playing_ && voice_ >= 0 && generation_ == AudioServer::generation()) push_params();
}

void AudioVoice::set_pitch_scale(float pitch) {
    // Negative pitch becomes 0, which holds the null backend's position still.
    pitch_ = std::max(pitch, 0.0f);
    if (voice_ >= 0 && generation_ == AudioServer::generation()) AudioServer::backend().set_pitch(voice_, pitch_);
}

void AudioVoice::play(double from_seconds) {
    if (!has_sound()) {
        // Nothing to wait for, in a tree or not: the end is reported at the next update.
        stop();
        // Set after stop(), which clears this flag.
        finish_pending_ = true;
        return;
    }
    // Only the latest request is kept; until the voice becomes active, is_playing() already
    // reports true, and stop() cancels the request.
    if (!active_) {
        requested_ = true;
        requested_from_ = from_seconds;
        return;
    }
    start(from_seconds);
}

void AudioVoice::start(double from_seconds) {
    requested_ = false;
    paused_ = false;
    if (!has_sound()) {
        if (playing_) stop();
        finish_pending_ = true;
        return;
    }
    finish_pending_ = false;
    if (!ensure_backend_voice()) {
        finish_pending_ = true;   // no voice left: report the end rather than hang
        return;
    }
    AudioBackend& b = AudioServer::backend();
    // Gain, pitch and direction go in before play(), so the sound does not begin with the backend
    // voice's earlier values.
    push_params();
    b.play(voice_, stream_, std::max(0.0, from_seconds), positional_);
    // The backend decides: a 2-second sound without a loop, started at 2.0, does not play on the
    // null backend.
    playing_ = b.is_playing(voice_);
    if (!playing_) {
        finish_pending_ = true;   // started at or past the end
        release_backend_voice();
    }
}

// Clearing the pending end as well means a stopped sound never reports that it finished.
void AudioVoice::stop() {
    requested_ = false;
    finish_pending_ = false;
    playing_ = false;
    release_backend_voice();   // backend voices are held only while a sound plays
}

double AudioVoice::playback_position() const {
    if (!playing_ || voice_ < 0 || generation_ != AudioServer::generation()) return 0.0;
    return AudioServer::backend().position(voice_);
}

// Repeating the current state does nothing, so a playing sound is not restarted.
void AudioVoice::set_active(bool active) {
    if (active == active_) return;
    active_ = active;
    if (active_) {
        if (requested_) start(requested_from_);
    } else {
        const bool keep_request = requested_;
        stop();
        requested_ = keep_request;
    }
}

// Checks only that a voice number exists; callers must first make sure it belongs to the current
// generation.
void AudioVoice::push_params() {
    if (voice_ < 0) return;
    AudioBackend& b = AudioServer::backend();
    applied_gain_ = AudioServer::db_to_linear(volume_db_) * distance_gain_;
    b.set_gain(voice_, applied_gain_);
    b.set_pitch(voice_, pitch_);
    if (positional_) b.set_direction(voice_, direction_);
}

void AudioVoice::set_spatial(float distance_gain, const Vec3& listener_relative) {
    distance_gain_ = distance_gain;
    direction_ = listener_relative;
    applied_gain_ = AudioServer::db_to_linear(volume_db_) * distance_gain_;
    if (playing_ && voice_ >= 0 && generation_ == AudioServer::generation()) push_params();
}

bool AudioVoice::update(double delta, bool paused) {
    // Cleared before returning, so each end is reported once. This comes before the playing check
    // because such a sound is not playing.
    if (finish_pending_) {
        finish_pending_ = false;
        return true;
    }
    if (!playing_) return false;
    if (generation_ != AudioServer::generation()) {
        // The backend was replaced under this voice: its sound is gone.
        playing_ = false;
        // Forgotten without a destroy call, as the number means nothing to the new backend.
        voice_ = -1;
        return true;
    }
    AudioBackend& b = AudioServer::backend();
    if (paused != paused_) {
        paused_ = paused;
        b.set_paused(voice_, paused);
    }
    // Pushed before advance(), so this frame's time already runs at the current pitch.
    push_params();
    if (!paused) b.advance(voice_, delta);
    if (!b.is_playing(voice_)) {
        playing_ = false;
        // Released before the end is reported, so a handler that calls play() again gets a fresh
        // voice.
        release_backend_voice();
        return true;
    }
    return false;
}

}  // namespace engine
