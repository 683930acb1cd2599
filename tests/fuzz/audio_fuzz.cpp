// Fuzz harness: sound decoding (WAV and Ogg through libsndfile).
#include "engine/audio/audio_stream.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quiet_log();
    if (auto stream = engine::AudioStream::from_memory(std::vector<uint8_t>(data, data + size), "fuzz.wav")) {
        stream->length();
        stream->duplicate();
    }
    return 0;
}
