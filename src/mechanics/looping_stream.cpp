// LoopingStream: a forward loop over the whole sound.
#include "mechanics/looping_stream.h"

#include <cmath>

#include "engine/audio/audio_stream.h"

namespace woolbane {

std::shared_ptr<engine::AudioStream> LoopingStream::load(const std::string& path) {
    const std::shared_ptr<engine::AudioStream> stream = engine::AudioStream::load(path);
    if (!stream) return nullptr;
    std::shared_ptr<engine::AudioStream> looping = stream->duplicate();
    looping->set_loop_mode(engine::AudioStream::LoopMode::Forward);
    looping->set_loop_begin(0);
    // The loop end is a sample position: 1.5 s at 44100 Hz gives 66150. Rounding, rather than
    // truncating, keeps a product that falls a hair short from losing the last sample.
    looping->set_loop_end(int64_t(std::llround(looping->length() * looping->mix_rate())));
    return looping;
}

}  // namespace woolbane
