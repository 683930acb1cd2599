#pragma once
// Reads a JSON record field by field and keeps the first failure, so that a caller validates a
// whole record, logs ONE warning ("manifest.json: field 'entities' must be an array") and treats
// the record as missing. After the first failure every getter returns its fallback.
//
//   FieldReader r(doc, "manifest.json");
//   std::string id = r.get_string("id");
//   int64_t count = r.get_int("count", 0, 64);
//   FieldReader spawn = r.object("spawn");            // errors name "spawn.position"
//   Vec3 at = spawn.get_vec3("position");
//   if (!r.ok()) { r.warn(); return std::nullopt; }
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"

namespace engine {

class FieldReader {
public:
    // `record` must outlive the reader. A record that is not an object fails at once.
    FieldReader(const nlohmann::json& record, std::string file_name);

    bool ok() const;
    const std::string& error() const;   // "" while ok
    void warn() const;                  // logs the error as one warning (nothing when ok)

    // Required fields: absent or of the wrong kind fails with the field's full name.
    std::string get_string(std::string_view key);
    bool get_bool(std::string_view key);
    double get_number(std::string_view key, double min = -std::numeric_limits<double>::max(),
                      double max = std::numeric_limits<double>::max());
    int64_t get_int(std::string_view key, int64_t min, int64_t max);
    Vec3 get_vec3(std::string_view key, double max_length = std::numeric_limits<double>::infinity());
    const nlohmann::json* get_array(std::string_view key);    // nullptr on failure
    const nlohmann::json* get_object(std::string_view key);   // nullptr on failure

    // Optional fields: absent gives nullopt (or nullptr) with no failure; present but wrong fails.
    std::optional<std::string> opt_string(std::string_view key);
    std::optional<bool> opt_bool(std::string_view key);
    std::optional<double> opt_number(std::string_view key, double min = -std::numeric_limits<double>::max(),
                                     double max = std::numeric_limits<double>::max());
    std::optional<int64_t> opt_int(std::string_view key, int64_t min, int64_t max);
    std::optional<Vec3> opt_vec3(std::string_view key, double max_length = std::numeric_limits<double>::infinity());
    const nlohmann::json* opt_array(std::string_view key);
    const nlohmann::json* opt_object(std::string_view key);

    bool has(std::string_view key) const;

    // Readers over nested values that share this reader's error: fields read through them are
    // named "spawn.position" or "entities[2].kind". A missing or wrong nested value fails here and
    // gives a reader that reads nothing.
    FieldReader object(std::string_view key);
    FieldReader element(std::string_view array_key, size_t index);

    // Records a failure of the caller's own check ("field 'kind' must be one of ...").
    void fail(std::string_view key, std::string_view problem);

private:
    struct State {
        std::string file;
        std::string error;
    };
    FieldReader(const nlohmann::json* record, std::shared_ptr<State> state, std::string prefix);
    const nlohmann::json* find(std::string_view key) const;
    const nlohmann::json* require(std::string_view key);
    std::string full_name(std::string_view key) const;

    const nlohmann::json* record_;
    std::shared_ptr<State> state_;
    std::string prefix_;
};

}  // namespace engine
