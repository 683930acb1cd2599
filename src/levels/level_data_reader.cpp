// LevelDataReader: checked reads of a level's manifest, entity list and record lists.
#include "levels/level_data_reader.h"

#include "engine/io/json_access.h"
#include "engine/io/resource_fs.h"
#include "levels/game_space.h"

namespace woolbane {

using nlohmann::json;

// Joins class name and resource id, so class "Rock" with id 12 becomes "Rock_12"; two records that
// share both get the same name.
std::string EntityRecord::node_name() const { return class_name + "_" + std::to_string(res); }

// An absent optional file still answers ok(), with `absent` set beside `empty_value`; a caller
// that must tell "no file" from "file with that content" has to test `absent` as well. An absent
// required file sets both `absent` and `error`.
LevelDataReader::Result LevelDataReader::read(const std::string& path, bool required, const json& empty_value) {
    Result result;
    if (!engine::ResourceFS::exists(path)) {
        result.absent = true;
        if (required) result.error = "missing required file " + path;
        else result.value = empty_value;
        return result;
    }
    const auto text = engine::ResourceFS::read_text(path);
    if (!text) {
        result.error = "cannot read " + path;
        return result;
    }
    // The last argument switches parse exceptions off: a syntax error comes back as a discarded
    // value, which the next test turns into an error message.
    result.value = json::parse(*text, nullptr, false);
    if (result.value.is_discarded()) {
        // Callers then find a plain null here and not nlohmann's discarded marker.
        result.value = json();
        result.error = path + " is not valid JSON";
    }
    return result;
}

namespace {

// `out` is written only on success. `at` is the path to the record and ends in its separator, so
// "[3]." and "pos" give the fault "[3].pos". The contains() test has to come first, because
// operator[] on a const json must not be asked for a missing key.
bool read_vector(const json& record, const char* key, engine::Vec3& out, std::string& fault, const std::string& at) {
    const auto v = record.contains(key) ? GameSpace::vector_from_json(record[key]) : std::nullopt;
    if (!v) {
        fault = at + key;
        return false;
    }
    out = *v;
    return true;
}

bool read_text(const json& record, const char* key, std::string& out, std::string& fault, const std::string& at) {
    if (!record.contains(key) || !record[key].is_string()) {
        fault = at + key;
        return false;
    }
    out = record[key].get<std::string>();
    return true;
}

// A missing key and a number refused by as_int give the same fault, the path of the field.
bool read_integer(const json& record, const char* key, int64_t low, int64_t high, int64_t& out,
                  std::string& fault, const std::string& at) {
    const auto v = record.contains(key) ? engine::JsonAccess::as_int(record[key], low, high) : std::nullopt;
    if (!v) {
        fault = at + key;
        return false;
    }
    out = *v;
    return true;
}

}  // namespace

// Stops at the first bad field, and the half-filled manifest is dropped with the return, so a
// caller gets all of it or none.
std::optional<LevelManifest> LevelDataReader::parse_manifest(const json& value, std::string& fault) {
    LevelManifest m;
    if (!value.is_object()) {
        fault = "(root)";
        return std::nullopt;
    }
    if (!read_text(value, "level", m.level, fault, "")) return std::nullopt;
    if (!value.contains("models") || !value["models"].is_object()) {
        fault = "models";
        return std::nullopt;
    }
    // Each model's path goes into `at`, so a bad directory under key "12" is reported as
    // "models.12.directory".
    for (const auto& [key, model] : value["models"].items()) {
        const std::string at = "models." + key + ".";
        ModelEntry entry;
        if (!model.is_object()) {
            fault = "models." + key;
            return std::nullopt;
        }
        if (!read_text(model, "directory", entry.directory, fault, at)) return std::nullopt;
        // A model may leave `idle` out, but a present one must be text: a null there rejects the
        // whole manifest.
        if (model.contains("idle") && !read_text(model, "idle", entry.idle, fault, at)) return std::nullopt;
        m.models.emplace(key, std::move(entry));
    }
    if (!value.contains("spawn") || !value["spawn"].is_object()) {
        fault = "spawn";
        return std::nullopt;
    }
    if (!read_vector(value["spawn"], "pos", m.spawn_pos, fault, "spawn.")) return std::nullopt;
    if (!read_vector(value["spawn"], "rot", m.spawn_rot, fault, "spawn.")) return std::nullopt;
    // Optional like `idle`: left out, the count keeps the default of LevelManifest; present but
    // malformed, it fails the manifest.
    if (value.contains("collision_triangles") &&
        !read_integer(value, "collision_triangles", 0, MAX_TRIANGLE_COUNT, m.collision_triangles, fault, ""))
        return std::nullopt;
    return m;
}

// One bad record rejects the entire list, while an empty array is valid and gives an empty list,
// not none.
std::optional<std::vector<EntityRecord>> LevelDataReader::parse_entities(const json& value, std::string& fault) {
    if (!value.is_array()) {
        fault = "(root)";
        return std::nullopt;
    }
    std::vector<EntityRecord> out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        const json& r = value[i];
        const std::string at = "[" + std::to_string(i) + "].";
        if (!r.is_object()) {
            fault = "[" + std::to_string(i) + "]";
            return std::nullopt;
        }
        EntityRecord e;
        int64_t class_id = 0;
        // Read into a 64-bit local because that is what read_integer fills; the limit of 65535
        // keeps the narrowing to int below free of loss.
        if (!read_integer(r, "class_id", 0, MAX_CLASS_ID, class_id, fault, at)) return std::nullopt;
        e.class_id = int(class_id);
        if (!read_text(r, "class_name", e.class_name, fault, at)) return std::nullopt;
        // The lower bound is -1 here and 0 for `res`, so a record may carry -1 as its model but
        // not as its own id.
        if (!read_integer(r, "model_res", -1, MAX_RESOURCE_ID, e.model_res, fault, at)) return std::nullopt;
        if (!read_integer(r, "res", 0, MAX_RESOURCE_ID, e.res, fault, at)) return std::nullopt;
        if (!read_vector(r, "pos", e.pos, fault, at)) return std::nullopt;
        if (!read_vector(r, "rot", e.rot, fault, at)) return std::nullopt;
        if (r.contains("props")) {
            if (!r["props"].is_object()) {
                fault = at + "props";
                return std::nullopt;
            }
            e.props = r["props"];
        }
        // Keeps the record as read, so keys that are not checked here still reach later code.
        e.source = r;
        out.push_back(std::move(e));
    }
    return out;
}

// Checks only the outer shape; the fields inside each object remain for the caller to check. An
// empty array passes.
bool LevelDataReader::is_record_list(const json& value, std::string& fault) {
    if (!value.is_array()) {
        fault = "(root)";
        return false;
    }
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_object()) {
            fault = "[" + std::to_string(i) + "]";
            return false;
        }
    }
    return true;
}

}  // namespace woolbane
