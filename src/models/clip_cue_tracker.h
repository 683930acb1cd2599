#pragma once
// ClipCueTracker: the one rule by which whoever plays a clip fires its sound cues. A cue at time c
// fires when the played time moves from p to t with p < c <= t. A freshly started clip counts from
// -0.001 s, so a cue at 0 fires on the first sample. A looping clip fires each cue once per cycle,
// also when a frame crosses the end of a cycle; a clip that does not loop fires nothing once the
// previous time has reached its duration. Played times grow without wrapping.
#include <string>
#include <vector>

#include "models/model_rig.h"

namespace woolbane {

class ClipCueTracker {
public:
    static constexpr double FRESH_CLIP_TIME = -0.001;

    // Whether a cue at `cue_time` fires between the played times `previous` and `current`.
    static bool fires(double cue_time, double previous, double current, double duration, bool looping);
    // The sound ids of `cues` that fire, in the order of the list.
    static std::vector<int> fired(const std::vector<SoundCue>& cues, double previous, double current,
                                  double duration, bool looping);

    // Starts a clip (its cues and duration are copied): the next advance counts from -0.001 s.
    void start(const std::string& clip, const RigClip& data, bool looping);
    void start(const std::string& clip, std::vector<SoundCue> cues, double duration, bool looping);
    // Forgets the clip: advance fires nothing until the next start.
    void clear();
    // Moves the played time to `time` and returns the sound ids that fire on the way.
    std::vector<int> advance(double time);

    const std::string& clip() const { return clip_; }
    double previous_time() const { return previous_; }
    bool looping() const { return looping_; }

private:
    std::string clip_;
    std::vector<SoundCue> cues_;
    double duration_ = 0.0;
    double previous_ = FRESH_CLIP_TIME;
    bool looping_ = false;
    bool active_ = false;
};

}  // namespace woolbane
