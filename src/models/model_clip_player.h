#pragma once
// ModelClipPlayer: the hand-stepped clip player of a rigged model. It never advances by itself: the
// owner starts a clip and seeks to a time, and the pose of that time is written into the skeleton's
// joints at once (tracks reach the joints by their names "joint_%02d").
#include <memory>
#include <string>

#include "engine/render/clip_library.h"
#include "engine/render/skeleton.h"

namespace woolbane {

class ModelClipPlayer {
public:
    ModelClipPlayer(std::shared_ptr<const engine::ClipLibrary> library, engine::Skeleton* skeleton);

    bool has_clip(const std::string& clip) const;
    // The clip's own length in seconds; 0 when the library lacks it.
    float clip_length(const std::string& clip) const;
    // Makes `clip` current at time 0 without posing; false (nothing changes) when the clip is unknown.
    bool play(const std::string& clip);
    // Poses the current clip at `time` (clamped to the clip) immediately.
    void seek(float time);
    void stop() { current_.clear(); }

    const std::string& current_clip() const { return current_; }
    float position() const { return position_; }
    const engine::ClipLibrary* library() const { return library_.get(); }

private:
    std::shared_ptr<const engine::ClipLibrary> library_;
    engine::WeakRef<engine::Skeleton> skeleton_;
    std::string current_;
    float position_ = 0.0f;
};

}  // namespace woolbane
