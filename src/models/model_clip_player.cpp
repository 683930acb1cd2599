// ModelClipPlayer: manual clip playback onto a skeleton.
#include "models/model_clip_player.h"

#include <cmath>

namespace woolbane {

// Keeps a clip name and a position and writes to the skeleton only in seek, so play has to be
// followed by a seek before the new clip shows.
ModelClipPlayer::ModelClipPlayer(std::shared_ptr<const engine::ClipLibrary> library, engine::Skeleton* skeleton)
    : library_(std::move(library)), skeleton_(skeleton) {}

bool ModelClipPlayer::has_clip(const std::string& clip) const { return library_ && library_->has_clip(clip); }

float ModelClipPlayer::clip_length(const std::string& clip) const {
    const engine::Clip* c = library_ ? library_->clip(clip) : nullptr;
    return c ? c->duration : 0.0f;
}

bool ModelClipPlayer::play(const std::string& clip) {
    if (!has_clip(clip)) return false;
    current_ = clip;
    position_ = 0.0f;
    return true;
}

void ModelClipPlayer::seek(float time) {
    if (current_.empty() || !library_) return;
    const float length = clip_length(current_);
    // NaN would slip through both comparisons of the clamp below. Infinity also becomes 0 here, so
    // it poses the clip's start, not its end.
    if (!std::isfinite(time)) time = 0.0f;
    position_ = time < 0.0f ? 0.0f : (time > length ? length : time);
    if (engine::Skeleton* skeleton = skeleton_.get()) library_->apply(current_, position_, *skeleton);
}

}  // namespace woolbane
