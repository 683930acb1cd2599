// Assembling and merging the wolf's clip record.
#include "player/tovik_run_data.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/io/resource_fs.h"

namespace woolbane {

namespace {

using nlohmann::json;

// Says the file is skipped because its callers give up right after it; that return keeps a bad
// file to one warning.
void warn_field(const std::string& file, const std::string& field, const std::string& problem) {
    engine::Log::warning("Clip record '" + file + "': field '" + field + "' " + problem + "; file skipped");
}

// The decimal text of a whole sound id ("264").
bool is_sound_key(const std::string& key) {
    // Nine digits reach at most 999999999, which fits an int and stays below MAX_SOUND_ID.
    if (key.empty() || key.size() > 9) return false;
    for (char c : key)
        if (c < '0' || c > '9') return false;
    return true;
}

// Builds a map of its own and returns nothing at the first bad field, so the caller's record is
// not touched until the whole file has been read.
std::optional<std::map<std::string, TovikRunData::Clip>> read_clips(const json& clips, const std::string& file) {
    if (!clips.is_object()) {
        warn_field(file, "animations", "must be an object of clips");
        return std::nullopt;
    }
    std::map<std::string, TovikRunData::Clip> out;
    for (auto it = clips.begin(); it != clips.end(); ++it) {
        const std::string where = it.key();
        if (!it.value().is_object()) {
            warn_field(file, where, "must be an object");
            return std::nullopt;
        }
        TovikRunData::Clip clip;
        const auto d = it.value().find("duration");
        // A missing duration and an unusable one both end up empty and share the warning below.
        std::optional<double> duration =
            d == it.value().end() ? std::nullopt : engine::JsonAccess::as_number(*d, 0.0, TovikRunData::MAX_CLIP_SECONDS);
        if (!duration) {
            warn_field(file, where + ".duration", "must be a number of seconds from 0 to 3600");
            return std::nullopt;
        }
        clip.duration = *duration;
        // Cues are optional: without the field the clip has an empty list, but a field that is not
        // a list refuses the file.
        if (const auto c = it.value().find("sound_cues"); c != it.value().end()) {
            if (!c->is_array()) {
                warn_field(file, where + ".sound_cues", "must be a list");
                return std::nullopt;
            }
            for (size_t i = 0; i < c->size(); ++i) {
                const json& cue = (*c)[i];
                const std::string cue_where = where + ".sound_cues[" + std::to_string(i) + "]";
                // Both keys must be known to exist before they are read, since looking up a
                // missing key in a const json object is undefined.
                if (!cue.is_object() || !cue.contains("time") || !cue.contains("sound_id")) {
                    warn_field(file, cue_where, "must hold 'time' and 'sound_id'");
                    return std::nullopt;
                }
                // Cue times may be negative, unlike durations, and are not compared with the
                // clip's length.
                auto time = engine::JsonAccess::as_number(cue["time"], -TovikRunData::MAX_CLIP_SECONDS,
                                                          TovikRunData::MAX_CLIP_SECONDS);
                auto id = engine::JsonAccess::as_int(cue["sound_id"], 0, TovikRunData::MAX_SOUND_ID);
                if (!time || !id) {
                    warn_field(file, cue_where, "needs a time in seconds and a whole sound id");
                    return std::nullopt;
                }
                // The id has been limited to MAX_SOUND_ID, so narrowing it to int loses nothing.
                // Cues keep the order of the file; nothing sorts them.
                clip.sound_cues.push_back(SoundCue{*time, int(*id)});
            }
        }
        out[it.key()] = std::move(clip);
    }
    return out;
}

// Follows the same all-or-nothing rule as read_clips. Each sound needs a path that is not empty,
// while `loop` may be left out and is then false.
std::optional<std::map<std::string, TovikRunData::Sound>> read_sounds(const json& sounds, const std::string& file) {
    if (!sounds.is_object()) {
        warn_field(file, "sounds", "must be an object of sounds");
        return std::nullopt;
    }
    std::map<std::string, TovikRunData::Sound> out;
    for (auto it = sounds.begin(); it != sounds.end(); ++it) {
        const std::string where = "sounds." + it.key();
        if (!is_sound_key(it.key())) {
            warn_field(file, where, "must be keyed by a whole sound id");
            return std::nullopt;
        }
        const json& v = it.value();
        std::optional<std::string> path;
        // The path stays unset if the value is not an object or lacks the key, so these cases meet
        // the same check as an empty path.
        if (v.is_object() && v.contains("path")) path = engine::JsonAccess::as_string(v["path"]);
        if (!path || path->empty()) {
            warn_field(file, where + ".path", "must be a sound file path");
            return std::nullopt;
        }
        TovikRunData::Sound sound{*path, false};
        if (v.contains("loop")) {
            auto loop = engine::JsonAccess::as_bool(v["loop"]);
            if (!loop) {
                warn_field(file, where + ".loop", "must be true or false");
                return std::nullopt;
            }
            sound.loop = *loop;
        }
        out[it.key()] = std::move(sound);
    }
    return out;
}

// Replaces whole entries and does not combine their fields. If a clip with three cues is followed
// by one of the same name with only a duration, the cues are gone. Names found only in `into`
// stay. The source's values are moved out, so it must be a temporary or passed with std::move.
template <typename Map>
void overwrite(Map& into, Map&& from) {
    for (auto& [k, v] : from) into[k] = std::move(v);
}

}  // namespace

// Returns a pointer into this record, or null for an unknown name. Map entries stay in place when
// others are added, so a later merge may change what it points to but does not move it; it must
// not outlive the record.
const TovikRunData::Clip* TovikRunData::clip(const std::string& name) const {
    auto it = animations.find(name);
    return it == animations.end() ? nullptr : &it->second;
}

// Looks the id up as text, written the way std::to_string writes it: 264 finds the key "264".
const TovikRunData::Sound* TovikRunData::sound(int sound_id) const {
    auto it = sounds.find(std::to_string(sound_id));
    return it == sounds.end() ? nullptr : &it->second;
}

// Reading comes first and merging second, so a refused file leaves the animations as they were.
bool TovikRunData::merge_clips(const json& clips, const std::string& file) {
    auto read = read_clips(clips, file);
    if (!read) return false;
    overwrite(animations, std::move(*read));
    return true;
}

bool TovikRunData::merge_sounds(const json& record, const std::string& file) {
    auto read = read_sounds(record, file);
    if (!read) return false;
    overwrite(sounds, std::move(*read));
    return true;
}

bool TovikRunData::merge_both(const json& record, const std::string& file) {
    if (!record.is_object()) {
        warn_field(file, "(top level)", "must be an object with 'animations' and 'sounds'");
        return false;
    }
    // Both halves are checked before either is merged.
    std::optional<std::map<std::string, Clip>> clips = std::map<std::string, Clip>{};
    // Both halves start as empty maps and not as empty optionals: an absent half then counts as
    // fine, while an empty optional means it was malformed. A file with neither key merges nothing
    // and still returns true.
    std::optional<std::map<std::string, Sound>> bank = std::map<std::string, Sound>{};
    if (record.contains("animations")) clips = read_clips(record["animations"], file);
    // Leaves before the sounds are read, so a file with faults in both halves gives only one
    // warning.
    if (!clips) return false;
    if (record.contains("sounds")) bank = read_sounds(record["sounds"], file);
    if (!bank) return false;
    overwrite(animations, std::move(*clips));
    overwrite(sounds, std::move(*bank));
    return true;
}

// `required` decides only whether a missing file is reported. A file that exists but is unreadable
// or malformed gives a warning in either case, and false is returned for all of these.
bool TovikRunData::merge_file(const std::string& directory, const std::string& name, Kind kind, bool required) {
    const std::string path = directory + "/" + name;
    if (!engine::ResourceFS::exists(path)) {
        if (required) engine::Log::warning("Clip record '" + path + "' is missing; its clips are left out");
        return false;
    }
    std::optional<json> doc = engine::JsonAccess::read_resource(path);
    if (!doc) {
        engine::Log::warning("Clip record '" + path + "' cannot be read; file skipped");
        return false;
    }
    switch (kind) {
        case Kind::Clips: return merge_clips(*doc, path);
        case Kind::Sounds: return merge_sounds(*doc, path);
        case Kind::Both: return merge_both(*doc, path);
    }
    return false;
}

// Builds bank entries from the cues of the bull's death clip: cue 264 gives
// assets/levels/lvl_04/audio/264.wav. A sound whose file does not exist is not added, and one that
// does replaces any earlier entry with that id, without looping. If the clip is unknown nothing
// happens.
void TovikRunData::add_bull_death_sounds() {
    const Clip* bull = clip(BULL_DEATH_CLIP);
    if (!bull) return;
    for (const SoundCue& cue : bull->sound_cues) {
        char path[96];
        // The pattern with the longest int is well under 96 characters, so the path is not cut
        // off.
        std::snprintf(path, sizeof(path), BULL_SOUND_PATTERN, cue.sound_id);
        if (engine::ResourceFS::exists(path)) sounds[std::to_string(cue.sound_id)] = Sound{path, false};
    }
}

// The order of the calls is part of the result, because a later file overrides entries of the same
// name. The return values are ignored: a file that fails leaves its entries out and the rest are
// still merged. Moving a line can therefore change which duration or cues a clip ends up with.
TovikRunData TovikRunData::assemble(const std::string& directory) {
    TovikRunData data;
    data.merge_file(directory, "tovik_run_data.json", Kind::Both, true);
    data.merge_file(directory, "tovik_catapult_data.json", Kind::Clips, true);
    data.merge_file(directory, "tovik_jump_data.json", Kind::Both, true);
    data.merge_file(directory, "tovik_trajectory_data.json", Kind::Clips, true);
    data.merge_file(directory, "tovik_dulo_attacks.json", Kind::Both, true);
    data.merge_file(directory, "tovik_sneak_data.json", Kind::Clips, true);
    // The audio is looked for only when its clip file exists, so a sound file on its own is left
    // unread. The climbing pair below follows the same rule.
    if (engine::ResourceFS::exists(directory + "/tovik_water_data.json")) {
        data.merge_file(directory, "tovik_water_data.json", Kind::Clips, false);
        data.merge_file(directory, "tovik_water_audio.json", Kind::Sounds, false);
    }
    for (const char* name : {"tovik_interaction_data.json", "tovik_cover_data.json", "tovik_held_idle_data.json"})
        data.merge_file(directory, name, Kind::Clips, false);
    data.merge_file(directory, "tovik_crush_data.json", Kind::Both, false);
    data.merge_file(directory, "tovik_elastic_data.json", Kind::Clips, false);
    data.merge_file(directory, "tovik_flute_data.json", Kind::Clips, false);
    // Sees only what has been merged so far: a bull death clip from a file further down would not
    // be used, while sounds merged later can still replace the ones added here.
    data.add_bull_death_sounds();
    data.merge_file(directory, "tovik_shark_data.json", Kind::Clips, false);
    if (engine::ResourceFS::exists(directory + "/tovik_climb_data.json")) {
        data.merge_file(directory, "tovik_climb_data.json", Kind::Clips, false);
        data.merge_file(directory, "tovik_climb_audio.json", Kind::Sounds, false);
    }
    // The list is merged from left to right, so its order also decides which file wins for a
    // shared clip name.
    for (const char* name : {"tovik_ice_push_data.json", "tovik_detector_data.json", "tovik_mine_data.json",
                             "tovik_geyser_data.json", "tovik_slope_data.json", "tovik_frozen_data.json",
                             "tovik_frozen_escape_data.json"})
        data.merge_file(directory, name, Kind::Clips, false);
    return data;
}

}  // namespace woolbane
