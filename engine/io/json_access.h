#pragma once
// JSON without exceptions: the one entry point through which every file that comes from data is
// parsed (bounded in size and nesting, one warning naming the file and the fault), reading files
// from the resources or the user folder, checked conversions of single values, deep merge and a
// stable dump. Records are read field by field through FieldReader (field_reader.h).
//
// Parsed values are handed on by moving them: copying a value (also returning `*optional` from a
// const optional) walks it recursively.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"
#include "engine/io/data_limits.h"

namespace engine {

class JsonAccess {
public:
    static constexpr int MAX_DEPTH = DataLimits::MAX_JSON_DEPTH;
    // Default caps for JSON files read from the resources and from the user folder.
    static constexpr size_t MAX_JSON_BYTES = DataLimits::DATA_FILE_BYTES;
    static constexpr size_t MAX_USER_JSON_BYTES = DataLimits::DATA_FILE_BYTES;

    // nullopt and one warning "<name>: JSON parse error at line L, column C: ..." on bad text, on
    // arrays and objects nested deeper than MAX_DEPTH, and on text longer than max_bytes.
    static std::optional<nlohmann::json> parse(std::string_view text, std::string_view name_for_warnings,
                                               size_t max_bytes = MAX_JSON_BYTES);
    // The same without the warning, for callers that report in their own words: `error` (when given)
    // gets "parse error at line L, column C: ...", "nested deeper than 512 levels" or "larger than
    // N bytes".
    static std::optional<nlohmann::json> parse_quietly(std::string_view text, std::string* error,
                                                       size_t max_bytes = MAX_JSON_BYTES);
    // A missing file gives nullopt without a warning (callers decide whether that matters); a file
    // larger than max_bytes is refused unread, with one warning.
    static std::optional<nlohmann::json> read_resource(std::string_view path, size_t max_bytes = MAX_JSON_BYTES);
    static std::optional<nlohmann::json> read_user(std::string_view relative, size_t max_bytes = MAX_USER_JSON_BYTES);
    // read_resource keeping every object's members in the order the file gives them, for data in
    // which the first of several matching records counts.
    static std::optional<nlohmann::ordered_json> read_resource_ordered(std::string_view path,
                                                                       size_t max_bytes = MAX_JSON_BYTES);

    // Compact (indent < 0) or indented text; object keys come out sorted, so the text is stable.
    // Invalid UTF-8 in strings is replaced, never thrown over.
    static std::string dump(const nlohmann::json& value, int indent = -1);
    static nlohmann::json deep_copy(const nlohmann::json& value);
    // Objects merge key by key, recursively; any other overlay value (arrays too) replaces the base.
    static nlohmann::json merge(const nlohmann::json& base, const nlohmann::json& overlay);

    // The member `key` of an object; null when the value is not an object or has no such member.
    static const nlohmann::json& member(const nlohmann::json& value, const char* key);

    // Checked conversions of one value; nullopt when the value is not of the kind asked.
    static std::optional<std::string> as_string(const nlohmann::json& value);
    static std::optional<bool> as_bool(const nlohmann::json& value);
    // A finite number within [min, max].
    static std::optional<double> as_number(const nlohmann::json& value,
                                           double min = -std::numeric_limits<double>::max(),
                                           double max = std::numeric_limits<double>::max());
    // A whole number within [min, max]: 3 and 3.0 pass; 1.5, 1e300, "3", true and NaN do not.
    static std::optional<int64_t> as_int(const nlohmann::json& value,
                                         int64_t min = std::numeric_limits<int64_t>::min(),
                                         int64_t max = std::numeric_limits<int64_t>::max());
    // [x, y, z] of finite numbers that fit a float, with length at most max_length.
    static std::optional<Vec3> as_vec3(const nlohmann::json& value,
                                       double max_length = std::numeric_limits<double>::infinity());
};

}  // namespace engine
