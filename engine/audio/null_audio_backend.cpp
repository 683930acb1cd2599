// The silent backend's voice clock.
#include "engine/audio/null_audio_backend.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Gives null for a number out of range or a freed slot, which turns the calls below into no-ops
// for stale voices. Use the pointer at once: create_voice() can grow the list.
NullAudioBackend::Voice* NullAudioBackend::get(int voice) {
    if (voice < 0 || voice >= int(voices_.size()) || !voices_[size_t(voice)].used) return nullptr;
    return &voices_[size_t(voice)];
}

const NullAudioBackend::Voice* NullAudioBackend::get(int voice) const {
    return const_cast<NullAudioBackend*>(this)->get(voice);
}

// Takes the first free slot, so numbers of live voices never shift. With 0, 1 and 2 in use,
// destroying 1 makes the next call return 1; an owner must therefore forget a number it has
// destroyed.
int NullAudioBackend::create_voice() {
    for (size_t i = 0; i < voices_.size(); ++i) {
        if (!voices_[i].used) {
            voices_[i] = Voice{};
            voices_[i].used = true;
            return int(i);
        }
    }
    voices_.push_back(Voice{});
    voices_.back().used = true;
    return int(voices_.size() - 1);
}

void NullAudioBackend::destroy_voice(int voice) {
    // Resetting the slot marks it free and also lets go of the stream.
    if (Voice* v = get(voice)) *v = Voice{};
}

void NullAudioBackend::play(int voice, std::shared_ptr<const AudioStream> stream, double from_seconds, bool) {
    Voice* v = get(voice);
    if (!v) return;
    v->stream = std::move(stream);
    v->paused = false;
    // An empty stream never plays, so advance() can count on a length above 0.
    v->playing = v->stream && v->stream->frames() > 0;
    // Seconds become frames: 0.5 s at 44100 Hz is frame 22050.
    v->frame = v->stream ? std::max(0.0, from_seconds) * v->stream->mix_rate() : 0.0;
    // A looping sound may start past its end, since the next advance() wraps it into the loop.
    if (v->playing && v->stream->loop_mode() == AudioStream::LoopMode::Disabled && v->frame >= double(v->stream->frames()))
        v->playing = false;
}

void NullAudioBackend::stop(int voice) {
    // The slot stays in use and keeps its stream; only destroy_voice() frees it.
    if (Voice* v = get(voice)) {
        v->playing = false;
        v->frame = 0.0;
    }
}

void NullAudioBackend::set_paused(int voice, bool paused) {
    if (Voice* v = get(voice)) v->paused = paused;
}

void NullAudioBackend::set_gain(int voice, float gain) {
    if (Voice* v = get(voice)) v->gain = gain;
}

void NullAudioBackend::set_pitch(int voice, float pitch) {
    if (Voice* v = get(voice)) v->pitch = pitch;
}

void NullAudioBackend::advance(int voice, double delta) {
    Voice* v = get(voice);
    if (!v || !v->playing || v->paused || delta <= 0.0) return;
    const AudioStream& s = *v->stream;
    // Pitch scales the speed: 0.016 s at 48000 Hz and pitch 1.5 moves 1152 frames.
    v->frame += delta * s.mix_rate() * std::max(0.0f, v->pitch);
    const double end = double(s.frames());
    if (s.loop_mode() == AudioStream::LoopMode::Forward) {
        double begin = double(s.loop_begin());
        double loop_end = double(s.loop_end());
        // An empty or reversed range loops the whole sound, which also keeps the fmod divisor
        // above 0.
        if (loop_end <= begin) {
            begin = 0.0;
            loop_end = end;
        }
        // The remainder covers steps longer than the loop: with a loop from 1000 to 5000, frame
        // 13500 is 8500 past the end, leaves 500 and lands on 1500.
        if (v->frame >= loop_end) v->frame = begin + std::fmod(v->frame - loop_end, loop_end - begin);
        return;
    }
    // A sound ends when its last frame has played; the tolerance keeps sums of frame times from
    // landing a hair short of the end.
    constexpr double END_TOLERANCE_FRAMES = 1e-3;
    if (v->frame >= end - END_TOLERANCE_FRAMES) {
        v->playing = false;
        // Pinned to the end so that position() reports the full length, not an overshoot.
        v->frame = end;
    }
}

bool NullAudioBackend::is_playing(int voice) const {
    const Voice* v = get(voice);
    return v && v->playing;
}

double NullAudioBackend::position(int voice) const {
    const Voice* v = get(voice);
    if (!v || !v->stream || v->stream->mix_rate() <= 0) return 0.0;
    return v->frame / v->stream->mix_rate();
}

float NullAudioBackend::gain(int voice) const {
    const Voice* v = get(voice);
    return v ? v->gain : 0.0f;
}

}  // namespace engine
