#pragma once
// PlayerLifecycle: the bookkeeping both sound player nodes share: joining and leaving the tree's audio
// service, the one autoplay at the first entry, and the settings every player reads.
#include <nlohmann/json_fwd.hpp>

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_voice.h"
#include "engine/scene/node.h"

namespace engine {

class PlayerLifecycle {
public:
    // Registers with the tree's audio service and wakes the voice; true when the player should now
    // start its autoplay (the first time it enters a tree with `autoplay` set).
    static bool enter(Node& player, AudioService::Client& client, AudioVoice& voice, bool autoplay, bool& autoplayed);
    // Silences the voice and leaves the service.
    static void exit(Node& player, AudioService::Client& client, AudioVoice& voice);
    // Leaves the service of the tree the player is still in (from a destructor).
    static void forget(Node& player, AudioService::Client& client);
    // "stream" (sound path), "volume_db", "pitch_scale", "autoplay".
    static void read_settings(const nlohmann::json& settings, Node& player, AudioVoice& voice, bool& autoplay);
};

}  // namespace engine
