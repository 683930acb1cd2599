// Fuzz harness: a movie's sequence file, read, sampled at a few times and turned into its sound
// events (every actor plays a short clip with two cues, the case that multiplies events most), and
// the camera catalogue, read as a document and asked for what it holds.
#include <nlohmann/json.hpp>

#include "cinematics/original_camera_catalog.h"
#include "cinematics/sequence_file.h"
#include "cinematics/sequence_sampling.h"
#include "cinematics/sequence_sound_events.h"
#include "engine/io/json_access.h"
#include "fuzz_support.h"

namespace {

using woolbane::SequenceFile;

// Calls the sampling function that matches each record's opcode and ignores the results, so only a
// crash or a sanitizer report counts as a failure.
void sample(const SequenceFile& file) {
    for (const woolbane::SequenceTrack& track : file.tracks) {
        for (const woolbane::SequenceRecord& record : track.records) {
            // Records without keys are skipped here, so the sampling functions are only called
            // with at least one key.
            if (record.keys.empty()) continue;
            // Both ends and the middle: a file with a duration of 3 is sampled at 0, 1.5 and 3.
            for (const double t : {0.0, file.duration / 2, file.duration}) {
                switch (record.opcode) {
                    case woolbane::SequenceOpcode::POSITION: woolbane::SequenceSampling::position(record, t); break;
                    case woolbane::SequenceOpcode::ROTATION: woolbane::SequenceSampling::angles(record, t); break;
                    case woolbane::SequenceOpcode::CLIP: woolbane::SequenceSampling::clip(record, t); break;
                    case woolbane::SequenceOpcode::FOCAL: woolbane::SequenceSampling::field_of_view(record, t); break;
                    default: woolbane::SequenceSampling::shown(record, t); break;
                }
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quiet_log();
    const auto document = engine::JsonAccess::parse_quietly(fuzz_support::as_text(data, size), nullptr);
    if (!document) return 0;
    if (auto file = SequenceFile::from_json(*document, "fuzz.json")) {
        sample(*file);
        woolbane::RigClip clip;
        // Both cues, at 0 and 0.01, fall inside the clip's 0.015. Were it repeated for 3 seconds,
        // it would play 200 times and give 400 cues.
        clip.duration = 0.015;
        clip.sound_cues = {{0.0, 1}, {0.01, 2}};
        // Each lookup gets the address of the one local clip, whatever the two names are; the clip
        // outlives both the build and the use of its events.
        const auto events = woolbane::SequenceSoundEvents::build(
            *file, [&](const std::string&, const std::string&) { return &clip; });
        // No events at all is an accepted outcome, but a list longer than the builder's own limit
        // is a failure.
        if (events && events->size() > woolbane::SequenceSoundEvents::MAX_EVENTS) std::abort();
        if (events) woolbane::SequenceSoundEvents::between(*events, 0.0, file->duration, [](const auto&) {});
    }
    // The same document is tried as a catalogue whether or not it was accepted as a sequence file.
    woolbane::OriginalCameraCatalog::load_from(*document, "camera_catalog.json");
    for (const char* part : {"sequences", "entries"}) {
        // The order of the tests matters: contains() guards operator[], which must not be asked
        // for a missing key on a const document.
        if (!document->is_object() || !document->contains(part) || !(*document)[part].is_object()) continue;
        for (const auto& [key, value] : (*document)[part].items()) {
            // The keys come from the input itself, so the lookups ask for names the document
            // really has, even when the catalogue did not accept it.
            woolbane::OriginalCameraCatalog::sequence(key);
            woolbane::OriginalCameraCatalog::named(key);
            woolbane::OriginalCameraCatalog::next_sequence(key);
            woolbane::OriginalCameraCatalog::entry_for(key);
        }
    }
    // The catalogue is reached through static calls, so it is reset to keep one input's entries
    // from affecting the next.
    woolbane::OriginalCameraCatalog::reset();
    return 0;
}
