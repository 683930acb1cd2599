// SoundPlayback: the audible position of a playing sound.
#include "engine/audio/sound_playback.h"

#include "engine/audio/audio_server.h"

namespace engine {

double SoundPlayback::audible_position() const {
    return playback_position() + AudioServer::time_since_last_mix() - AudioServer::output_latency();
}

}  // namespace engine
