#pragma once
// LevelDataReader: reads and checks the JSON files of a level's data folder. The unit of refusal is
// the record: in a list file (entities, solid boxes, checkpoints, goals, bridges) a bad record is
// dropped with one warning naming the file, its index and its first bad field, and the others are
// used; warnings of one kind from one file are capped (CappedWarnings). Only a file that is not JSON,
// or not of the expected shape at its top level, is refused whole. Files are moved through, never
// copied.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/game_space.h"
#include "data/level_records.h"

namespace engine { class CappedWarnings; }

namespace woolbane {

class LevelDataReader {
public:
    LevelDataReader() = delete;

    // Limits on numbers that become integers.
    static constexpr int64_t MAX_CLASS_ID = 65535;
    static constexpr int64_t MAX_RESOURCE_ID = 0x7fffffff;
    static constexpr int64_t MAX_TRIANGLE_COUNT = 100000000;

    struct Result {
        nlohmann::json value;    // the parsed file when ok
        std::string error;       // "" when ok, else what is wrong (file named)
        bool absent = false;     // the file does not exist
        bool ok() const { return error.empty(); }
    };
    // Reads a packaged JSON file (at most DataLimits::LEVEL_DATA_BYTES). `required` decides whether
    // absence is an error; an absent optional file reads as `empty_value`.
    static Result read(const std::string& path, bool required, const nlohmann::json& empty_value);

    // The manifest is one record: a bad field refuses it (`fault` names the field). A bad entry of
    // its `models` is dropped with a warning naming it; entities of that model are then skipped.
    static std::optional<LevelManifest> parse_manifest(const nlohmann::json& value, const std::string& file,
                                                       std::string& fault);

    // entities.json: every good record in file order, and how many records the file holds.
    struct EntityList {
        std::vector<EntityRecord> records;
        size_t file_count = 0;
    };
    // None (`fault` "(root)") when the top level is not a list. A bad record is dropped with the
    // warning "Entity skipped: <file>: bad field [i].<field>".
    static std::optional<EntityList> parse_entities(nlohmann::json&& value, const std::string& file,
                                                    engine::CappedWarnings& warnings, std::string& fault);
    // One entity record; none with `fault` naming the bad field ("pos", "props").
    static std::optional<EntityRecord> parse_entity(nlohmann::json&& record, std::string& fault);

    // A record check: false drops the record, with `fault` naming its bad field ("res", "box.min").
    using RecordCheck = std::function<bool(const nlohmann::json& record, std::string& fault)>;
    // The records of a list file that pass `check` (every object passes without one), in file order.
    // None (`fault` "(root)") when the top level is not a list. Each dropped record gives the
    // warning "<label> skipped: <file>: bad field [i].<field>" ("[i]" alone for a non-object).
    static std::optional<nlohmann::json> record_list(nlohmann::json&& value, const std::string& file,
                                                     const std::string& label, engine::CappedWarnings& warnings,
                                                     std::string& fault, const RecordCheck& check = {});

    // The checks of the list files the level root reads itself.
    static bool check_goal(const nlohmann::json& record, std::string& fault);
    static bool check_checkpoint(const nlohmann::json& record, std::string& fault);
    // A record matched to its entity by resource id: an integer "res".
    static bool check_res(const nlohmann::json& record, std::string& fault);

    // The world boxes of a list of raw boxes ({"min", "max"}); a bad box is dropped with the warning
    // "<label> skipped: <file>: bad field <key>[i]". Nothing (and one warning) when `list` is no list.
    static std::vector<GameSpace::WorldBox> box_list(const nlohmann::json& list, const std::string& file,
                                                     const std::string& key, const std::string& label,
                                                     engine::CappedWarnings& warnings);
};

}  // namespace woolbane
