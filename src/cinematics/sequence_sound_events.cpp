// SequenceSoundEvents: the clip keys' spans, their repetitions and the cues in them.
#include "cinematics/sequence_sound_events.h"

#include <algorithm>
#include <cmath>

namespace woolbane {

std::optional<std::vector<SequenceSoundEvent>> SequenceSoundEvents::build(const SequenceFile& file, const ClipLookup& lookup) {
    std::vector<SequenceSoundEvent> events;
    for (const SequenceTrack& track : file.tracks) {
        if (track.is_camera()) continue;
        const auto actor = file.actors.find(track.key);
        if (actor == file.actors.end()) continue;
        for (const SequenceRecord& record : track.records) {
            if (record.opcode != SequenceOpcode::CLIP) continue;
            for (size_t k = 0; k < record.keys.size(); ++k) {
                const SequenceKey& key = record.keys[k];
                const std::string* name = SequenceFile::clip_name(actor->second, key.value[0]);
                const RigClip* clip = name ? lookup(track.key, *name) : nullptr;
                if (!clip || clip->sound_cues.empty()) continue;
                // The margin lets a cue that falls exactly on the duration pass the strict `at <
                // end` below.
                const double end = k + 1 < record.keys.size() ? record.keys[k + 1].time : file.duration + END_MARGIN;
                const double length = clip->duration;
                long repeats = 1;
                // Rounding up includes a last, partial play: a 1.25 s clip keyed at 1 s with the
                // next key at 4 s gives 2.4, so 3 plays. The clamp works on the double, before the
                // cast to long, and gives 0 for a key that starts after its end.
                if (length >= MIN_REPEATING_CLIP)
                    repeats = long(std::clamp(std::ceil((end - key.time) / length), 0.0, double(MAX_REPEATS)));
                for (long r = 0; r < repeats; ++r) {
                    for (const SoundCue& cue : clip->sound_cues) {
                        const double at = key.time + double(r) * length + cue.time;
                        // This cuts the partial play short. A cue exactly at the next key's time
                        // is dropped, as the new clip has taken over by then.
                        if (!(at < end && at <= file.duration)) continue;
                        // Tested before the push, so exactly MAX_EVENTS events are still accepted.
                        if (events.size() == MAX_EVENTS) return std::nullopt;
                        events.push_back({at, track.key, cue.sound_id});
                    }
                }
            }
        }
    }
    return events;
}

}  // namespace woolbane
