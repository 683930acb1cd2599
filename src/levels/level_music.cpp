// LevelMusic: the music catalog's choice of track and the looped copy on the level's music player.
#include "levels/level_music.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_player.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/capped_warnings.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "data/level_data_reader.h"

namespace woolbane {

using nlohmann::json;

namespace {

// About 1.1e12, the limit in both directions for a sample position from the catalog.
constexpr int64_t MAX_SAMPLE = int64_t(1) << 40;
constexpr int MAX_LEVEL = 1000;

// The checked track of a catalog record, or none with `fault` naming its bad field.
std::optional<LevelMusic::Track> read_track(const json& record, int level, bool& serves, std::string& fault) {
    // Leaves `fault` empty, since no field can be named; choose then reports the index alone.
    if (!record.is_object()) return std::nullopt;
    LevelMusic::Track track;
    const auto path = record.contains("path") ? engine::JsonAccess::as_string(record["path"]) : std::nullopt;
    // The comma expression sets the fault first and then yields nullopt as the return value; the
    // checks below use the same form.
    if (!path || path->empty()) return fault = "path", std::nullopt;
    track.path = *path;
    if (!record.contains("levels") || !record["levels"].is_array()) return fault = "levels", std::nullopt;
    serves = false;
    // Runs through the whole list even after a match, so with level 2 the list [2, "x"] still
    // rejects the record.
    for (const json& n : record["levels"]) {
        const auto number = engine::JsonAccess::as_int(n, 0, MAX_LEVEL);
        if (!number) return fault = "levels", std::nullopt;
        serves = serves || *number == level;
    }
    struct Sample {
        const char* key;
        int64_t* out;
    };
    // Both positions are optional and stay 0 when left out. Negative values are let through here
    // on purpose of the later range test in play, where a begin of -1 simply means no loop.
    for (const Sample& s : {Sample{"start_sample", &track.start_sample}, Sample{"end_sample", &track.end_sample}}) {
        if (!record.contains(s.key)) continue;
        const auto v = engine::JsonAccess::as_int(record[s.key], -MAX_SAMPLE, MAX_SAMPLE);
        if (!v) return fault = s.key, std::nullopt;
        *s.out = *v;
    }
    if (record.contains("start_time")) {
        const auto t = engine::JsonAccess::as_number(record["start_time"], 0.0, LevelMusic::MAX_START_TIME);
        if (!t) return fault = "start_time", std::nullopt;
        track.start_time = *t;
    }
    return track;
}

}  // namespace

// Accepts the prefix followed by one to four digits and nothing else. For "lvl_017" the number
// grows 0, 1, 17; "lvl_" and "lvl_12345" give none. The cap of four digits also keeps the sum far
// below the int limit.
std::optional<int> LevelMusic::level_number(const std::string& level_id) {
    const std::string prefix = LEVEL_ID_PREFIX;
    if (level_id.rfind(prefix, 0) != 0 || level_id.size() == prefix.size() || level_id.size() > prefix.size() + 4)
        return std::nullopt;
    int number = 0;
    for (size_t i = prefix.size(); i < level_id.size(); ++i) {
        const char c = level_id[i];
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return number;
}

// Records are checked only up to the first match, so a malformed one behind it causes no warning.
// When nothing matches, the answer is none without a message.
std::optional<LevelMusic::Track> LevelMusic::choose(const json& catalog, int level, const std::string& source) {
    const json* tracks = catalog.is_object() && catalog.contains("tracks") ? &catalog["tracks"] : nullptr;
    if (!tracks || !tracks->is_array()) {
        engine::Log::warning("Music catalog ignored: " + source + ": bad field tracks");
        return std::nullopt;
    }
    engine::CappedWarnings warnings(source);
    for (size_t i = 0; i < tracks->size(); ++i) {
        bool serves = false;
        std::string fault;
        auto track = read_track((*tracks)[i], level, serves, fault);
        if (!track) {
            warnings.warn("Music track skipped", [&] {
                // Reads "tracks[4].path" for a bad field and "tracks[4]" for a record that is not
                // an object.
                return "Music track skipped: " + source + ": bad field tracks[" + std::to_string(i) + "]" +
                       (fault.empty() ? "" : "." + fault);
            });
            continue;
        }
        if (serves) return track;
    }
    return std::nullopt;
}

bool LevelMusic::play(engine::AudioPlayer& player, const std::string& path, int64_t loop_begin, int64_t loop_end,
                      double from_seconds) {
    const auto sound = engine::AudioStream::load(path);
    if (!sound) return false;
    // An own copy: the loop settings stay with this level's music.
    auto music = sound->duplicate();
    // The end may equal the frame count, which is what a whole-file loop needs. With 1000 frames,
    // 0..1000 loops, while 0..1001 and 500..500 play once.
    if (loop_begin >= 0 && loop_end > loop_begin && loop_end <= music->frames()) {
        music->set_loop_mode(engine::AudioStream::LoopMode::Forward);
        music->set_loop_begin(loop_begin);
        music->set_loop_end(loop_end);
    } else {
        engine::Log::warning("Music " + path + " plays without a loop: its loop " + std::to_string(loop_begin) + ".." +
                             std::to_string(loop_end) + " does not lie within its " + std::to_string(music->frames()) +
                             " samples");
        music->set_loop_mode(engine::AudioStream::LoopMode::Disabled);
    }
    // Hands the copy over, so every loop setting has to be made before this line.
    player.set_stream(std::move(music));
    player.set_volume_db(VOLUME_DB);
    player.play(from_seconds);
    return true;
}

bool LevelMusic::play_whole(engine::AudioPlayer& player, const std::string& path) {
    const auto sound = engine::AudioStream::load(path);
    if (!sound) return false;
    // The loop end is the length in samples: 2.5 s at 44100 Hz gives 110250. Rounding guards
    // against a product a hair below the whole number, which a plain cast would cut by one sample.
    // The sound is loaded above only for these two figures; play loads it again by path.
    return play(player, path, 0, std::llround(sound->length() * double(sound->mix_rate())), 0.0);
}

bool LevelMusic::play_catalog_track(engine::AudioPlayer& player, const std::string& level_id) {
    const auto level = level_number(level_id);
    if (!level) {
        engine::Log::warning("[" + level_id + "] No music: the level id has no level number");
        return false;
    }
    // The catalog is read as optional, so a level without one stays silent and only an unreadable
    // or invalid file is warned about.
    auto r = LevelDataReader::read(CATALOG_PATH, false, json());
    if (!r.ok()) {
        engine::Log::warning("Music catalog ignored: " + r.error);
        return false;
    }
    // Must come before choose, which would take the null of an absent file for a catalog with a
    // bad `tracks` field and warn.
    if (r.absent) return false;
    const auto track = choose(r.value, *level, CATALOG_PATH);
    if (!track) return false;
    return play(player, track->path, track->start_sample, track->end_sample, track->start_time);
}

}  // namespace woolbane
