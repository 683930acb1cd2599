#pragma once
// LevelDataReader: reads and checks the JSON files of a level's data folder. A file is either taken
// whole or rejected with one message naming the file and its first bad field; nothing is applied in part.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "levels/level_records.h"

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
    // Reads a packaged JSON file. `required` decides whether absence is an error; an absent optional
    // file reads as `empty_value`.
    static Result read(const std::string& path, bool required, const nlohmann::json& empty_value);

    // Field-by-field checks. On failure they answer none and put the bad field into `fault`.
    static std::optional<LevelManifest> parse_manifest(const nlohmann::json& value, std::string& fault);
    static std::optional<std::vector<EntityRecord>> parse_entities(const nlohmann::json& value, std::string& fault);
    // A JSON array whose elements are all objects (solid boxes, goals).
    static bool is_record_list(const nlohmann::json& value, std::string& fault);
};

}  // namespace woolbane
