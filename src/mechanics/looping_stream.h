#pragma once
// LoopingStream: a sound file as a loop over its whole length, for the mechanisms' rolling and sliding
// sounds (its own copy, so that the shared decoded sound keeps its own loop settings).
#include <memory>
#include <string>

namespace engine { class AudioStream; }

namespace woolbane {

class LoopingStream {
public:
    LoopingStream() = delete;
    // nullptr when the file cannot be loaded.
    static std::shared_ptr<engine::AudioStream> load(const std::string& path);
};

}  // namespace woolbane
