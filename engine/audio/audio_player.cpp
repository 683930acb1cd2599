// The non-positional sound player node.
#include "engine/audio/audio_player.h"

#include <nlohmann/json.hpp>

#include "engine/scene/scene_tree.h"
#include "engine/scene/settings_reader.h"

namespace engine {

AudioPlayer::~AudioPlayer() {
    if (SceneTree* t = tree()) {
        if (AudioService* s = t->find_service<AudioService>()) s->remove(this);
    }
}

void AudioPlayer::on_enter_tree() {
    tree()->service<AudioService>().add(this);
    voice_.set_active(true);
    if (autoplay_ && !autoplayed_) {
        autoplayed_ = true;
        play();
    }
}

void AudioPlayer::on_exit_tree() {
    voice_.set_active(false);
    if (AudioService* s = tree()->find_service<AudioService>()) s->remove(this);
}

bool AudioPlayer::audio_update(double delta) { return voice_.update(delta, !can_process()); }

void AudioPlayer::apply_settings(const nlohmann::json& s) {
    Node::apply_settings(s);
    if (!s.is_object()) return;
    std::string path;
    if (SettingsReader::read_string(s, "stream", path, *this)) set_stream_path(path);
    float f = 0.0f;
    if (SettingsReader::read_float(s, "volume_db", f, *this)) set_volume_db(f);
    if (SettingsReader::read_float(s, "pitch_scale", f, *this)) set_pitch_scale(f);
    bool b = false;
    if (SettingsReader::read_bool(s, "autoplay", b, *this)) set_autoplay(b);
}

}  // namespace engine
