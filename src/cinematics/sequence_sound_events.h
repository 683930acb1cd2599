#pragma once
// SequenceSoundEvents: the sounds a movie's actor clips ask for, worked out once per sequence file.
// Each clip key of an actor track plays its clip from the key's time until the next key (the last key
// until just past the movie's end), repeating the clip as often as it fits; every repetition fires
// the clip's sound cues. The movie then only scans the list against each frame's clock interval.
// A file whose clips would ask for more than MAX_EVENTS events in all is broken data: the list is
// refused as soon as it passes the cap, so that a small file can never ask for gigabytes.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "models/model_rig.h"
#include "cinematics/sequence_file.h"

namespace woolbane {

struct SequenceSoundEvent {
    double time = 0.0;
    std::string actor;   // the actor key
    int id = 0;          // the sound id in the file's `sounds`
};

class SequenceSoundEvents {
public:
    SequenceSoundEvents() = delete;

    static constexpr double END_MARGIN = 0.01;          // the last clip key plays until duration + this
    // A clip shorter than this has no length to repeat by: its cues fire once for its key.
    static constexpr double MIN_REPEATING_CLIP = 0.001;
    // Repetitions of one clip key at most (a minute of a 15 ms clip); more is broken data.
    static constexpr long MAX_REPEATS = 4096;
    // Events of one whole file at most: an hour of a cue every 55 ms; more is broken data.
    static constexpr size_t MAX_EVENTS = 65536;

    // The rig clip that an actor plays under a clip name; nullptr when it has none.
    using ClipLookup = std::function<const RigClip*(const std::string& actor_key, const std::string& clip)>;

    // Every event in track, record, key, repetition and cue order; none when there would be more
    // than MAX_EVENTS (no more than that is ever held while counting).
    static std::optional<std::vector<SequenceSoundEvent>> build(const SequenceFile& file, const ClipLookup& lookup);

    // Calls `fire` with each event whose time lies in (previous, now], in list order.
    template <typename Fire>
    static void between(const std::vector<SequenceSoundEvent>& events, double previous, double now, Fire&& fire) {
        for (const SequenceSoundEvent& e : events) {
            if (previous < e.time && e.time <= now) fire(e);
        }
    }
};

}  // namespace woolbane
