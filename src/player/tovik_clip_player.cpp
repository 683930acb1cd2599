// The wolf's clip player: playback with time, loops and an end.
#include "player/tovik_clip_player.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/scene/settings_reader.h"

namespace woolbane {

// Keeps the time of one current clip and hands each new position to a backend that does the
// posing. bind has to come first, because without a backend has_clip answers false and play
// refuses. Both play and advance go through seek, where time is wrapped or clamped, so the stored
// position and the pose move together.
TovikClipPlayer::TovikClipPlayer(std::string name) : engine::Node(std::move(name)) {
    // Driven by the wolf's per-frame update, never on its own.
    set_process(false);
    set_physics_process(false);
}

void TovikClipPlayer::bind(std::shared_ptr<const engine::ClipLibrary> library, engine::Skeleton* skeleton) {
    backend_ = std::make_unique<ModelClipPlayer>(std::move(library), skeleton);
    // A clip of the old library must not run on in the new backend, so play has to be called again
    // after bind.
    current_.clear();
    position_ = 0.0f;
    playing_ = false;
}

bool TovikClipPlayer::has_clip(const std::string& clip) const { return backend_ && backend_->has_clip(clip); }

float TovikClipPlayer::clip_length(const std::string& clip) const {
    return backend_ ? backend_->clip_length(clip) : 0.0f;
}

bool TovikClipPlayer::play(const std::string& clip) {
    if (!has_clip(clip)) return false;
    // A clip requested again while it plays runs on; one that has ended or was stopped starts over
    // from 0.
    if (clip == current_ && playing_) return true;
    current_ = clip;
    backend_->play(clip);
    playing_ = true;
    seek(0.0f);
    return true;
}

void TovikClipPlayer::seek(float time) {
    if (current_.empty() || !backend_) return;
    const float length = clip_length(current_);
    if (!std::isfinite(time) || time < 0.0f) time = 0.0f;
    // A clip of no length stays at 0 whatever the time.
    if (length <= 0.0f) time = 0.0f;
    else if (is_looping(current_)) time = std::fmod(time, length);
    else if (time > length) time = length;
    position_ = time;
    backend_->seek(time);
}

const engine::Clip* TovikClipPlayer::clip_data(const std::string& clip) const {
    return backend_ && backend_->library() ? backend_->library()->clip(clip) : nullptr;
}

void TovikClipPlayer::advance(double delta) {
    if (!is_playing() || hand_stepped) return;
    const float length = clip_length(current_);
    const float next = position_ + float(delta);
    // With length 1.0, position 0.98 and a step of 0.03, a clip that does not loop is posed at 1.0
    // and stops, while a looping one goes on at 0.01. current_ keeps its name after the end.
    if (!is_looping(current_) && next >= length) {
        seek(length);
        playing_ = false;
        return;
    }
    seek(next);
}

void TovikClipPlayer::apply_settings(const nlohmann::json& settings) {
    engine::Node::apply_settings(settings);
    auto it = settings.find("looping_clips");
    if (it == settings.end()) return;
    if (!it->is_array()) {
        engine::SettingsReader::warn(*this, "looping_clips", "must be a list of clip names");
        return;
    }
    std::set<std::string> names;
    for (const auto& v : *it) {
        if (!v.is_string()) {
            engine::SettingsReader::warn(*this, "looping_clips", "must be a list of clip names");
            return;
        }
        names.insert(v.get<std::string>());
    }
    // Replaced only once the whole list has been read, so one bad entry leaves the old set as it
    // was.
    looping_clips = std::move(names);
}

}  // namespace woolbane
