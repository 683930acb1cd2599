// The positional sound player node and its distance attenuation.
#include "engine/audio/audio_player_3d.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_server.h"
#include "engine/audio/player_lifecycle.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/settings_reader.h"

namespace engine {

AudioPlayer3D::~AudioPlayer3D() { PlayerLifecycle::forget(*this, *this); }

// Gives a linear gain: 1 up to unit_size, then unit_size / distance. With unit_size 2, distance 1
// gives 1 and distance 8 gives 0.25.
float AudioPlayer3D::distance_gain(Attenuation attenuation, float distance, float unit_size, float max_distance) {
    // Tested first, so the cutoff silences distant sounds even with attenuation disabled; a
    // max_distance of 0 means no cutoff.
    if (max_distance > 0.0f && distance > max_distance) return 0.0f;
    if (attenuation == Attenuation::Disabled) return 1.0f;
    // The floor keeps the divisor above zero when unit_size is 0 and the source sits on the
    // listener.
    const float unit = std::max(unit_size, 1e-4f);
    return unit / std::max(distance, unit);
}

float AudioPlayer3D::current_distance_gain() const {
    const Vec3 rel = AudioServer::to_listener_space(global_position());
    return distance_gain(attenuation_, glm::length(rel), unit_size_, max_distance_);
}

void AudioPlayer3D::refresh_spatial() {
    voice_.set_spatial(current_distance_gain(), AudioServer::to_listener_space(global_position()));
}

void AudioPlayer3D::play(double from_seconds) {
    if (is_inside_tree()) refresh_spatial();   // the first mix already has the right gain
    voice_.play(from_seconds);
}

void AudioPlayer3D::on_enter_tree() {
    // Comes before any autoplay, and supplies the gain and direction that a play() outside the
    // tree skipped.
    refresh_spatial();
    if (PlayerLifecycle::enter(*this, *this, voice_, autoplay_, autoplayed_)) play();
}

void AudioPlayer3D::on_exit_tree() { PlayerLifecycle::exit(*this, *this, voice_); }

bool AudioPlayer3D::audio_update(double delta) {
    // Player and listener may both have moved, so distance and direction are recomputed before the
    // voice updates.
    refresh_spatial();
    return voice_.update(delta, !can_process());
}

void AudioPlayer3D::apply_settings(const nlohmann::json& s) {
    Node3D::apply_settings(s);
    PlayerLifecycle::read_settings(s, *this, voice_, autoplay_);
    if (!s.is_object()) return;
    std::string text;
    float f = 0.0f;
    if (SettingsReader::read_float(s, "max_distance", f, *this)) {
        // Zero is accepted and turns the cutoff off; a negative value warns and keeps the earlier
        // setting.
        if (f >= 0.0f) set_max_distance(f);
        else SettingsReader::warn(*this, "max_distance", "must not be negative");
    }
    if (SettingsReader::read_float(s, "unit_size", f, *this)) {
        // Zero is refused here, since it would shrink the full-gain radius to almost nothing.
        if (f > 0.0f) set_unit_size(f);
        else SettingsReader::warn(*this, "unit_size", "must be above 0");
    }
    if (SettingsReader::read_string(s, "attenuation", text, *this)) {
        if (text == "inverse") set_attenuation(Attenuation::InverseDistance);
        else if (text == "disabled") set_attenuation(Attenuation::Disabled);
        else SettingsReader::warn(*this, "attenuation", "must be \"inverse\" or \"disabled\"");
    }
}

}  // namespace engine
