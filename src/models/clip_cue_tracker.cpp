// ClipCueTracker: sound cues fired between two played times of a clip.
#include "models/clip_cue_tracker.h"

#include <algorithm>
#include <cmath>

namespace woolbane {

// Finds the sound cues that lie between two played times. start stores the cues and rewinds the
// previous time, each advance tests the span since the last call and then moves that time on, and
// clear makes advance return nothing.
bool ClipCueTracker::fires(double cue_time, double previous, double current, double duration, bool looping) {
    if (!(current > previous)) return false;
    if (looping && duration > 0.0) {
        // Move the cue into the cycle of the previous time, one cycle on when it is not after it.
        double at = cue_time + std::floor(std::max(0.0, previous) / duration) * duration;
        // With duration 2, a cue at 0.5 and a move from 1.9 to 2.6, the cue first lands on 0.5,
        // then moves to 2.5 and fires. A single call reports a cue at most once, even when it
        // spans several cycles.
        if (!(at > previous)) at += duration;
        return at <= current;
    }
    if (duration > 0.0 && previous >= duration) return false;
    return previous < cue_time && cue_time <= current;
}

std::vector<int> ClipCueTracker::fired(const std::vector<SoundCue>& cues, double previous, double current,
                                       double duration, bool looping) {
    std::vector<int> out;
    for (const SoundCue& cue : cues)
        if (fires(cue.time, previous, current, duration, looping)) out.push_back(cue.sound_id);
    return out;
}

void ClipCueTracker::start(const std::string& clip, const RigClip& data, bool looping) {
    start(clip, data.sound_cues, data.duration, looping);
}

void ClipCueTracker::start(const std::string& clip, std::vector<SoundCue> cues, double duration, bool looping) {
    clip_ = clip;
    cues_ = std::move(cues);
    duration_ = duration;
    looping_ = looping;
    previous_ = FRESH_CLIP_TIME;
    active_ = true;
}

void ClipCueTracker::clear() {
    clip_.clear();
    cues_.clear();
    duration_ = 0.0;
    previous_ = FRESH_CLIP_TIME;
    active_ = false;
}

std::vector<int> ClipCueTracker::advance(double time) {
    if (!active_) return {};
    std::vector<int> out = fired(cues_, previous_, time, duration_, looping_);
    // Stored even when time went backwards, so the next span starts from there.
    previous_ = time;
    return out;
}

}  // namespace woolbane
