/*
 * Ties a sound player node to its tree's audio service, and wakes or silences its voice as the
 * node enters and leaves. The caller keeps the `autoplayed` flag, which enter sets when it first
 * answers true, so entering a tree again does not restart the sound. On leaving, the voice is
 * silenced before the client is removed.
 */
#include "engine/audio/player_lifecycle.h"

#include <nlohmann/json.hpp>

#include "engine/audio/audio_stream.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/settings_reader.h"

namespace engine {

bool PlayerLifecycle::enter(Node& player, AudioService::Client& client, AudioVoice& voice, bool autoplay,
                            bool& autoplayed) {
    player.tree()->service<AudioService>().add(&client);
    voice.set_active(true);
    if (!autoplay || autoplayed) return false;
    autoplayed = true;
    return true;
}

void PlayerLifecycle::exit(Node& player, AudioService::Client& client, AudioVoice& voice) {
    voice.set_active(false);
    forget(player, client);
}

// Does nothing when the player is in no tree or its tree has no audio service.
void PlayerLifecycle::forget(Node& player, AudioService::Client& client) {
    if (SceneTree* t = player.tree()) {
        if (AudioService* s = t->find_service<AudioService>()) s->remove(&client);
    }
}

void PlayerLifecycle::read_settings(const nlohmann::json& s, Node& player, AudioVoice& voice, bool& autoplay) {
    if (!s.is_object()) return;
    std::string path;
    if (SettingsReader::read_string(s, "stream", path, player)) voice.set_stream(AudioStream::load(path));
    float f = 0.0f;
    if (SettingsReader::read_float(s, "volume_db", f, player)) voice.set_volume_db(f);
    if (SettingsReader::read_float(s, "pitch_scale", f, player)) voice.set_pitch_scale(f);
    bool b = false;
    if (SettingsReader::read_bool(s, "autoplay", b, player)) autoplay = b;
}

}  // namespace engine
