#pragma once
// TovikClipPlayer: the wolf's clip player (node "AnimationPlayer" of the wolf's scene). It holds every
// wolf clip by name and plays one at a time onto the skeleton, advancing with the wolf's per-frame
// update; clips named in `looping_clips` wrap at their end, the others hold their last pose and stop.
#include <memory>
#include <set>
#include <string>

#include "models/model_clip_player.h"
#include "engine/render/clip_library.h"
#include "engine/render/skeleton.h"
#include "engine/scene/node.h"

namespace woolbane {

class TovikClipPlayer : public engine::Node {
public:
    static constexpr const char* TYPE_NAME = "TovikClipPlayer";

    explicit TovikClipPlayer(std::string name = "AnimationPlayer");
    const char* type_name() const override { return TYPE_NAME; }

    // The clips and the skeleton they pose (the skeleton may be absent: clips then only keep time).
    void bind(std::shared_ptr<const engine::ClipLibrary> library, engine::Skeleton* skeleton);

    bool has_clip(const std::string& clip) const;
    // The clip's own length in seconds; 0 when the player lacks it.
    float clip_length(const std::string& clip) const;
    bool is_looping(const std::string& clip) const { return looping_clips.count(clip) != 0; }

    // Starts `clip` from 0 unless it is already the playing clip; false (nothing changes) for a clip
    // the player lacks.
    bool play(const std::string& clip);
    // Poses the current clip at `time` at once (wrapped for a looping clip).
    void seek(float time);
    void stop() { playing_ = false; }
    // Moves the playing clip on by `delta` seconds and poses it; nothing while it is stepped by hand.
    void advance(double delta);
    // The keys of one clip, or nullptr when the player lacks it.
    const engine::Clip* clip_data(const std::string& clip) const;

    const std::string& current_clip() const { return current_; }
    bool is_playing() const { return playing_ && !current_.empty(); }
    float position() const { return position_; }

    // "looping_clips": the names of the clips that loop.
    void apply_settings(const nlohmann::json& settings) override;

    std::set<std::string> looping_clips;
    // Stepped by hand: the owner seeks the clip itself and advance() leaves it where it is.
    bool hand_stepped = false;

private:
    std::unique_ptr<ModelClipPlayer> backend_;
    std::string current_;
    float position_ = 0.0f;
    bool playing_ = false;
};

}  // namespace woolbane
