// SequenceFile: the checks of a sequence file, key by key and record by record.
#include "cinematics/sequence_file.h"

#include <charconv>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/core/capped_warnings.h"
#include "engine/core/log.h"
#include "engine/io/field_reader.h"
#include "engine/io/json_access.h"

namespace woolbane {

using nlohmann::json;

namespace {

constexpr int64_t MAX_MODE = 0xFFFF;
// The cast comes before the shift, since 1 << 40 would overflow a 32-bit int.
constexpr int64_t MAX_RESOURCE = int64_t(1) << 40;

// A whole number written as decimal text ("52"), within [0, max].
std::optional<int64_t> decimal_text(const std::string& text, int64_t max) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end || text.empty() || value < 0 || value > max) return std::nullopt;
    return value;
}

// How many numbers a key of each opcode must carry at least; positions and rotations exactly three.
size_t value_size(SequenceOpcode opcode) {
    switch (opcode) {
        case SequenceOpcode::POSITION:
        case SequenceOpcode::ROTATION: return 3;
        case SequenceOpcode::CLIP:
        case SequenceOpcode::FOCAL: return 1;
        default: return 0;
    }
}

// One key; an empty fault when it is sound.
std::optional<SequenceKey> read_key(const json& value, SequenceOpcode opcode, std::string& fault) {
    if (!value.is_object()) return fault = "a key must be an object", std::nullopt;
    SequenceKey key;
    const auto time = value.find("time");
    const auto t = time == value.end() ? std::nullopt : engine::JsonAccess::as_number(*time);
    if (!t) return fault = "time must be a finite number", std::nullopt;
    key.time = *t;
    // A key without a mode keeps 0, which holds its value. A mode that is present but malformed
    // refuses the key instead of falling back to 0.
    if (const auto mode = value.find("mode"); mode != value.end()) {
        const auto m = engine::JsonAccess::as_int(*mode, -MAX_MODE, MAX_MODE);
        if (!m) return fault = "mode must be a whole number", std::nullopt;
        key.mode = int(*m);
    }
    // A missing `value` is no fault yet. It leaves the list empty, and the count check below
    // decides: fine for the visibility opcodes, which need no numbers, and refused for the other
    // four.
    const auto numbers = value.find("value");
    if (numbers != value.end()) {
        if (!numbers->is_array()) return fault = "value must be an array of numbers", std::nullopt;
        for (const json& n : *numbers) {
            const auto v = engine::JsonAccess::as_number(n);
            if (!v) return fault = "value must hold finite numbers", std::nullopt;
            key.value.push_back(*v);
        }
    }
    const size_t wanted = value_size(opcode);
    const bool exact = opcode == SequenceOpcode::POSITION || opcode == SequenceOpcode::ROTATION;
    // Positions and rotations need exactly three numbers, the rest only a minimum, so a clip key
    // of [5, 9] passes and its 9 goes unread. The samplers index `value` without checking, so this
    // test is what guarantees that their components exist.
    if (exact ? key.value.size() != wanted : key.value.size() < wanted)
        return fault = "value must hold " + std::to_string(wanted) + " number" + (wanted == 1 ? "" : "s"), std::nullopt;
    // The count check must come first: it proves that a clip key has a `value` array with an
    // element 0, so `numbers` can be dereferenced here. The number is read again from the JSON
    // because `key.value` holds doubles, and a clip id must be whole.
    if (opcode == SequenceOpcode::CLIP && !engine::JsonAccess::as_int((*numbers)[0], 0, SequenceFile::MAX_CLIP_ID))
        return fault = "a clip id must be a whole number from 0 to 65535", std::nullopt;
    return key;
}

std::optional<SequenceRecord> read_record(const json& value, const std::string& where, engine::CappedWarnings& warnings,
                                          std::string& fault) {
    if (!value.is_object()) return fault = "a record must be an object", std::nullopt;
    // `contains` is asked first because operator[] on a const json object must not be given an
    // absent key. The range 1 to 6 matches the enumerators, so the cast below always yields a
    // named opcode.
    const auto opcode = value.contains("opcode") ? engine::JsonAccess::as_int(value["opcode"], 1, 6) : std::nullopt;
    if (!opcode) return fault = "opcode must be a whole number from 1 to 6", std::nullopt;
    SequenceRecord record;
    record.opcode = SequenceOpcode(*opcode);
    const auto keys = value.find("keys");
    // A record without keys is accepted and stays empty. Code that samples it has to check for
    // that, as `span_at` needs at least one key.
    if (keys == value.end()) return record;
    if (!keys->is_array()) return fault = "keys must be an array", std::nullopt;
    for (size_t k = 0; k < keys->size(); ++k) {
        std::string why;
        // A bad key costs only itself. Its neighbours then become adjacent, so a mix runs straight
        // across the gap, and in a visibility record the keys after it move down one index, which
        // changes what they toggle.
        if (auto key = read_key((*keys)[k], record.opcode, why)) {
            record.keys.push_back(std::move(*key));
        } else {
            // The message is passed as a callable, so its text is put together only if `warn`
            // calls it. The lambda captures by reference and must not outlive this statement.
            warnings.warn("Sequence key skipped",
                          [&] { return warnings.source() + ": " + where + ".keys[" + std::to_string(k) + "]: " + why + " (key skipped)"; });
        }
    }
    return record;
}

// Both numbers are required, because together they form the key that ties the track to its actor.
// Bad records are dropped one at a time, but a `records` field that is not an array refuses the
// whole track.
std::optional<SequenceTrack> read_track(const json& value, const std::string& where, engine::CappedWarnings& warnings,
                                        std::string& fault) {
    if (!value.is_object()) return fault = "a track must be an object", std::nullopt;
    SequenceTrack track;
    const auto selector = value.contains("selector")
                              ? engine::JsonAccess::as_int(value["selector"], 0, SequenceFile::MAX_TRACK_NUMBER)
                              : std::nullopt;
    const auto index = value.contains("index")
                           ? engine::JsonAccess::as_int(value["index"], 0, SequenceFile::MAX_TRACK_NUMBER)
                           : std::nullopt;
    if (!selector || !index) return fault = "selector and index must be whole numbers from 0 to 65535", std::nullopt;
    track.selector = int(*selector);
    track.index = int(*index);
    // This is built from the parsed numbers and later compared as text with the keys of `actors`,
    // so an actor entry spelled "2:052" would not match track 2, 52.
    track.key = SequenceFile::actor_key(track.selector, track.index);
    const auto records = value.find("records");
    if (records == value.end()) return track;
    if (!records->is_array()) return fault = "records must be an array", std::nullopt;
    for (size_t r = 0; r < records->size(); ++r) {
        const std::string at = where + ".records[" + std::to_string(r) + "]";
        std::string why;
        if (auto record = read_record((*records)[r], at, warnings, why)) {
            track.records.push_back(std::move(*record));
        } else {
            warnings.warn("Sequence record skipped", [&] { return warnings.source() + ": " + at + ": " + why + " (record skipped)"; });
        }
    }
    return track;
}

// Unlike the readers above, this one lets faults gather in the FieldReader and looks at them once
// at the end, so `actor` may be half filled until `r.ok()` has been checked.
std::optional<SequenceActorEntry> read_actor(const json& value, const std::string& file, const std::string& key,
                                             std::string& fault) {
    engine::FieldReader r(value, file + ": actors." + key);
    SequenceActorEntry actor;
    actor.directory = r.get_string("directory");
    // Only a missing name falls back to the actor's key. A name given as "" stays empty and is
    // refused below.
    actor.name = r.opt_string("name").value_or(key);
    actor.resource = r.opt_int("resource", -MAX_RESOURCE, MAX_RESOURCE);
    actor.model = r.opt_int("model", -MAX_RESOURCE, MAX_RESOURCE);
    if (const json* clips = r.opt_object("animation_ids")) {
        for (const auto& [id_text, clip] : clips->items()) {
            const auto id = decimal_text(id_text, SequenceFile::MAX_CLIP_ID);
            // One bad entry fails the reader and with it the whole actor, which is stricter than
            // the treatment of keys and records; the rest of the table need not be read after
            // that.
            if (!id || !clip.is_string()) {
                r.fail("animation_ids." + id_text, "must map a clip id to a clip name");
                break;
            }
            actor.animation_ids[int(*id)] = clip.get<std::string>();
        }
    }
    // The name is judged only when nothing has failed before, so an earlier fault is the one that
    // gets reported.
    if (r.ok() && actor.name.empty()) r.fail("name", "must not be empty");
    if (!r.ok()) {
        fault = r.error();
        return std::nullopt;
    }
    return actor;
}

}  // namespace

std::string SequenceFile::actor_key(int selector, int index) {
    return std::to_string(selector) + ":" + std::to_string(index);
}

// The value is cut to a whole number and masked to its low 15 bits: 32773 (0x8005) looks up clip
// 5. The pointer leads into the actor's own map, so it holds only as long as that entry does.
const std::string* SequenceFile::clip_name(const SequenceActorEntry& actor, double clip_value) {
    const int id = int(int64_t(clip_value)) & CLIP_ID_MASK;
    const auto it = actor.animation_ids.find(id);
    return it == actor.animation_ids.end() ? nullptr : &it->second;
}

bool SequenceFile::has_track(int selector, int index) const {
    for (const SequenceTrack& t : tracks) {
        if (t.selector == selector && t.index == index) return true;
    }
    return false;
}

// The duration is read first because it is the only field that can refuse an object. Everything
// after it either fills its part of `out` or warns and leaves that part empty, so a returned file
// always has a duration above 0 but may have no tracks, actors or sounds.
std::optional<SequenceFile> SequenceFile::from_json(const json& document, const std::string& file) {
    if (!document.is_object()) {
        engine::Log::warning(file + ": a sequence file must be an object; the movie cannot play");
        return std::nullopt;
    }
    SequenceFile out;
    {
        engine::FieldReader r(document, file);
        out.duration = r.get_number("duration", 0.0, MAX_DURATION);
        // Zero is the lower bound given to the reader, so the exclusive limit needs this test of
        // its own.
        if (r.ok() && !(out.duration > 0.0)) r.fail("duration", "must be above 0");
        if (!r.ok()) {
            engine::Log::warning(r.error() + "; the movie cannot play");
            return std::nullopt;
        }
    }
    engine::CappedWarnings warnings(file);
    // A missing field and one of the wrong type both come back as "", but only the second warns.
    const auto optional_text = [&](const char* key) -> std::string {
        const auto it = document.find(key);
        if (it == document.end()) return "";
        if (it->is_string()) return it->get<std::string>();
        warnings.warn_line("Sequence field ignored", file + ": field '" + key + "' must be text; it is ignored");
        return "";
    };
    out.voice_path = optional_text("voice_path");
    out.text = optional_text("text");

    if (const auto it = document.find("actors"); it != document.end()) {
        if (!it->is_object()) {
            warnings.warn_line("Sequence field ignored", file + ": field 'actors' must be an object; it is ignored");
        } else {
            for (const auto& [key, value] : it->items()) {
                std::string fault;
                if (auto actor = read_actor(value, file, key, fault)) {
                    out.actors.emplace(key, std::move(*actor));
                } else {
                    warnings.warn("Sequence actor skipped", [&] { return fault + " (actor skipped)"; });
                }
            }
        }
    }
    if (const auto it = document.find("tracks"); it != document.end()) {
        if (!it->is_array()) {
            warnings.warn_line("Sequence field ignored", file + ": field 'tracks' must be an array; it is ignored");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                const std::string where = "tracks[" + std::to_string(i) + "]";
                std::string fault;
                if (auto track = read_track((*it)[i], where, warnings, fault)) {
                    // Dropped tracks leave no gap, so a position in `out.tracks` can be lower than
                    // the index that warnings quote from the file.
                    out.tracks.push_back(std::move(*track));
                } else {
                    warnings.warn("Sequence track skipped", [&] { return file + ": " + where + ": " + fault + " (track skipped)"; });
                }
            }
        }
    }
    if (const auto it = document.find("sounds"); it != document.end() && it->is_object()) {
        for (const auto& entry : it->items()) {
            const std::string& id_text = entry.key();
            const auto& path = entry.value();
            // The limit is that of a 32-bit int, so the narrowing to `int` below cannot change the
            // id.
            const auto id = decimal_text(id_text, INT32_MAX);
            if (id && path.is_string()) {
                out.sounds[int(*id)] = path.get<std::string>();
            } else {
                warnings.warn("Sequence sound skipped",
                              [&] { return file + ": sounds." + id_text + " must map a sound id to a path (sound skipped)"; });
            }
        }
    } else if (it != document.end()) {
        warnings.warn_line("Sequence field ignored", file + ": field 'sounds' must be an object; it is ignored");
    }
    if (const auto it = document.find("trigger"); it != document.end()) {
        out.trigger = GameSpace::original_box(*it);
        if (!out.trigger)
            warnings.warn_line("Sequence field ignored", file + ": field 'trigger' must be a box {min, max}; it is ignored");
    }
    {
        // This field and the next each get a reader of their own, so a bad `cine_id` cannot make
        // `r.ok()` false for `return_blend_seconds`. The reset after a failure makes sure that no
        // refused value stays in `out`.
        engine::FieldReader r(document, file);
        out.cine_id = r.opt_int("cine_id", 0, MAX_RESOURCE);
        if (!r.ok()) {
            warnings.warn_line("Sequence field ignored", r.error() + "; it is ignored");
            out.cine_id.reset();
        }
    }
    {
        engine::FieldReader r(document, file);
        // A length of 0 is kept and differs from an absent field: SequenceCameraReturn::start
        // answers 0 s with a direct cut.
        out.return_blend_seconds = r.opt_number("return_blend_seconds", 0.0, MAX_DURATION);
        if (!r.ok()) {
            warnings.warn_line("Sequence field ignored", r.error() + "; it is ignored");
            out.return_blend_seconds.reset();
        }
    }
    return out;
}

}  // namespace woolbane
