#pragma once
// SequenceFile: one keyframed movie as exported: a camera track and actor tracks of position,
// rotation, clip, visibility and focal-length keys, the actors' model folders and clips, the sound
// bank, an optional voice, subtitle line and start box. Units are the export's: raw centimetres
// with y down, 4096ths of a turn, seconds. Read record by record: a bad key, record, track, actor
// or sound is dropped with a (capped) warning; a file without a usable `duration` is refused whole.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/game_space.h"

namespace woolbane {

enum class SequenceOpcode : int {
    POSITION = 1,          // [x, y, z] raw centimetres
    ROTATION = 2,          // [x, y, z] 4096ths of a turn
    CLIP = 3,              // [clip id]; bits 0..14 name the clip, bit 15 is ignored (actors only)
    SHOWN_FIRST = 4,       // visibility toggled by each key, shown before the first
    HIDDEN_FIRST = 5,      // visibility toggled by each key, hidden before the first
    FOCAL = 6,             // [focal value] (camera only)
};

struct SequenceKey {
    static constexpr int MODE_INTERPOLATE = 2;   // mix towards the next key; any other mode holds
    double time = 0.0;
    int mode = 0;
    std::vector<double> value;
};

struct SequenceRecord {
    SequenceOpcode opcode = SequenceOpcode::POSITION;
    std::vector<SequenceKey> keys;
};

struct SequenceTrack {
    int selector = 0;      // 0 is the camera
    int index = 0;
    std::string key;       // "selector:index", the actor it drives
    std::vector<SequenceRecord> records;
    bool is_camera() const { return selector == 0; }
};

struct SequenceActorEntry {
    std::string directory;                     // the model folder
    std::string name;                          // the actor node's name
    std::optional<int64_t> resource;           // the level object it stands for
    std::optional<int64_t> model;              // 0: the actor stands for the wolf
    std::map<int, std::string> animation_ids;  // clip id to clip name
};

struct SequenceFile {
    static constexpr double MAX_DURATION = 3600.0;   // seconds; an hour-long movie is broken data
    static constexpr int CLIP_ID_MASK = 0x7FFF;
    static constexpr int64_t MAX_CLIP_ID = 0xFFFF;
    static constexpr int64_t MAX_TRACK_NUMBER = 0xFFFF;

    double duration = 0.0;
    std::map<std::string, SequenceActorEntry> actors;   // by "selector:index"
    std::vector<SequenceTrack> tracks;
    std::map<int, std::string> sounds;                  // sound id to sound file
    std::string voice_path;
    std::string text;
    std::optional<GameSpace::WorldBox> trigger;
    std::optional<int64_t> cine_id;
    std::optional<double> return_blend_seconds;

    // The actor key of a selector and an index: "2:52".
    static std::string actor_key(int selector, int index);
    // The clip name of a clip id in an actor's table (bit 15 ignored); nullptr when it has none.
    static const std::string* clip_name(const SequenceActorEntry& actor, double clip_value);
    bool has_track(int selector, int index) const;

    // Reads a parsed file; none (with one warning) when it is not an object or its duration is
    // missing, not finite, not above 0 or longer than MAX_DURATION.
    static std::optional<SequenceFile> from_json(const nlohmann::json& document, const std::string& file);
};

}  // namespace woolbane
