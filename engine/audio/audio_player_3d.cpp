// The positional sound player node and its distance attenuation.
#include "engine/audio/audio_player_3d.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_server.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/settings_reader.h"

namespace engine {

AudioPlayer3D::~AudioPlayer3D() {
    if (SceneTree* t = tree()) {
        if (AudioService* s = t->find_service<AudioService>()) s->remove(this);
    }
}

float AudioPlayer3D::distance_gain(Attenuation attenuation, float distance, float unit_size, float max_distance) {
    if (max_distance > 0.0f && distance > max_distance) return 0.0f;
    if (attenuation == Attenuation::Disabled) return 1.0f;
    const float unit = std::max(unit_size, 1e-4f);
    return unit / std::max(distance, unit);
}

float AudioPlayer3D::current_distance_gain() const {
    const Vec3 rel = AudioServer::to_listener_space(global_position());
    return distance_gain(attenuation_, glm::length(rel), unit_size_, max_distance_);
}

void AudioPlayer3D::refresh_spatial() {
    const Vec3 rel = AudioServer::to_listener_space(global_position());
    voice_.set_spatial(distance_gain(attenuation_, glm::length(rel), unit_size_, max_distance_), rel);
}

void AudioPlayer3D::play(double from_seconds) {
    if (is_inside_tree()) refresh_spatial();   // the first mix already has the right gain
    voice_.play(from_seconds);
}

void AudioPlayer3D::on_enter_tree() {
    tree()->service<AudioService>().add(this);
    refresh_spatial();
    voice_.set_active(true);
    if (autoplay_ && !autoplayed_) {
        autoplayed_ = true;
        play();
    }
}

void AudioPlayer3D::on_exit_tree() {
    voice_.set_active(false);
    if (AudioService* s = tree()->find_service<AudioService>()) s->remove(this);
}

bool AudioPlayer3D::audio_update(double delta) {
    refresh_spatial();
    return voice_.update(delta, !can_process());
}

void AudioPlayer3D::apply_settings(const nlohmann::json& s) {
    Node3D::apply_settings(s);
    if (!s.is_object()) return;
    std::string text;
    if (SettingsReader::read_string(s, "stream", text, *this)) set_stream_path(text);
    float f = 0.0f;
    if (SettingsReader::read_float(s, "volume_db", f, *this)) set_volume_db(f);
    if (SettingsReader::read_float(s, "pitch_scale", f, *this)) set_pitch_scale(f);
    if (SettingsReader::read_float(s, "max_distance", f, *this)) {
        if (f >= 0.0f) set_max_distance(f);
        else SettingsReader::warn(*this, "max_distance", "must not be negative");
    }
    if (SettingsReader::read_float(s, "unit_size", f, *this)) {
        if (f > 0.0f) set_unit_size(f);
        else SettingsReader::warn(*this, "unit_size", "must be above 0");
    }
    bool b = false;
    if (SettingsReader::read_bool(s, "autoplay", b, *this)) set_autoplay(b);
    if (SettingsReader::read_string(s, "attenuation", text, *this)) {
        if (text == "inverse") set_attenuation(Attenuation::InverseDistance);
        else if (text == "disabled") set_attenuation(Attenuation::Disabled);
        else SettingsReader::warn(*this, "attenuation", "must be \"inverse\" or \"disabled\"");
    }
}

}  // namespace engine
