#pragma once
// GeyserSite: one geyser of the network at run time: its checked record, its model actor (held
// weakly; its idle loop is stopped and the network poses it), the clip shown and its time, and its
// looping sound. Outputs add `active`, `remaining` and `corks`; entries and whirlpools add `phase`,
// `time`, the corking rock (`victim`) and what is left of its pull.
#include <map>
#include <string>

#include "engine/core/math.h"
#include "engine/scene/node.h"
#include "mechanics/geyser_record.h"

namespace engine { class Node3D; }

namespace woolbane {

class OriginalCharacterAudio;

class GeyserSite {
public:
    static constexpr float SOUND_STOP_DISTANCE = 27.5f;    // metres from the view camera
    static constexpr float SOUND_START_DISTANCE = 25.0f;
    static constexpr float SOUND_DB = -5.0f;
    static constexpr const char* SOUND_NODE = "GeyserSound";

    GeyserSite(GeyserRecord record, engine::Node3D& model);

    // Poses `clip`: from time 0 when another clip was shown, else `delta` further on.
    void pose(const std::string& clip, bool looping, double delta);
    // `first` once, then `then` looping once `first` has run its length.
    void pose_then_loop(const std::string& first, const std::string& then, double delta);
    // The model's length of a clip; 0 when the model lacks it.
    float clip_length(const std::string& clip) const;
    bool shows(const std::string& clip) const { return shown_ == clip; }
    bool clip_finished() const { return clip_time_ >= clip_length(shown_); }
    const std::string& shown() const { return shown_; }

    // The sound rule: with the camera `distance` metres away, whether a sound asked `on` that is
    // `playing` now plays.
    static bool sound_plays(bool on, bool playing, float distance);
    // Starts (looped) or stops the site's sound of the file `path` ("" is silent).
    void sound(const std::string& path, bool on);
    void stop_sound();

    engine::Node3D* model() const { return model_.get(); }
    engine::Vec3 position() const;

    GeyserRecord record;
    // --- outputs ---
    bool active = false;
    double remaining = 0.0;
    std::map<int, engine::WeakRef<engine::Node>> corks;   // entry resource id -> corking rock
    // --- entries and whirlpools ---
    std::string phase = "idle";
    double time = 0.0;
    engine::WeakRef<engine::Node> victim;
    double cork_pull = 0.0;

private:
    engine::WeakRef<engine::Node3D> model_;
    engine::WeakRef<OriginalCharacterAudio> sound_;
    std::string shown_;
    double clip_time_ = 0.0;
};

}  // namespace woolbane
