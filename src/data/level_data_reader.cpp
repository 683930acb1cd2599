// LevelDataReader: checked reads of a level's manifest, entity list and record lists.
#include "data/level_data_reader.h"

#include "engine/core/capped_warnings.h"
#include "engine/io/json_access.h"
#include "engine/io/resource_fs.h"
#include "data/game_space.h"

namespace woolbane {

using nlohmann::json;

// Loads level JSON and turns it into checked records. read fetches and parses a file, and the
// parse and list functions then take the resulting value apart. They rest on small field readers
// that share one contract: true when the field is good, else false with its name in `fault`. Where
// a list is read, that name becomes part of a warning and the loop goes on with the next record.
// parse_entities and record_list consume the list they are given, so it cannot be read again
// afterwards.
std::string EntityRecord::node_name() const { return class_name + "_" + std::to_string(res); }

// The reference points either into source or at one shared empty object, so callers can look up
// keys without testing for absence. It must not be kept beyond the record's life or past a change
// to source.
const json& EntityRecord::props() const {
    static const json empty = json::object();
    const auto it = source.find("props");
    return it == source.end() ? empty : *it;
}

LevelDataReader::Result LevelDataReader::read(const std::string& path, bool required, const json& empty_value) {
    Result result;
    if (!engine::ResourceFS::exists(path)) {
        // Set for required and optional files alike. Only a required one also gets an error, so an
        // absent optional file still answers ok() with empty_value as its content.
        result.absent = true;
        if (required) result.error = "missing required file " + path;
        else result.value = empty_value;
        return result;
    }
    const auto text = engine::ResourceFS::read_text(path, engine::DataLimits::LEVEL_DATA_BYTES);
    if (!text) {
        result.error = "cannot read " + path;
        return result;
    }
    std::string why;
    std::optional<json> parsed = engine::JsonAccess::parse_quietly(*text, &why, engine::DataLimits::LEVEL_DATA_BYTES);
    if (!parsed) {
        result.error = path + " is not valid JSON (" + why + ")";
        return result;
    }
    result.value = std::move(*parsed);
    return result;
}

namespace {

// Each reader checks one field of a record; on failure it names the field in `fault` and answers
// false, so that a record check reads as a chain of fields.
const json* field(const json& record, const char* key) {
    // find answers end() for a value that is not an object, so a wrongly typed parent reads as a
    // missing field instead of throwing.
    const auto it = record.find(key);
    return it == record.end() ? nullptr : &*it;
}

// The constant false lets a reader name the fault and leave in a single return statement.
bool fail(std::string& fault, std::string name) {
    fault = std::move(name);
    return false;
}

bool read_vector(const json& record, const char* key, engine::Vec3& out, std::string& fault) {
    const json* value = field(record, key);
    const auto v = value ? GameSpace::vector_from_json(*value) : std::nullopt;
    // A missing key and a malformed vector share this path, and `out` is written only after it, so
    // a failed read leaves the caller's value as it was.
    if (!v) return fail(fault, key);
    out = *v;
    return true;
}

bool read_text(const json& record, const char* key, std::string& out, std::string& fault) {
    const json* value = field(record, key);
    if (!value || !value->is_string()) return fail(fault, key);
    out = value->get<std::string>();
    return true;
}

bool read_integer(const json& record, const char* key, int64_t low, int64_t high, int64_t& out, std::string& fault) {
    const json* value = field(record, key);
    const auto v = value ? engine::JsonAccess::as_int(*value, low, high) : std::nullopt;
    if (!v) return fail(fault, key);
    out = *v;
    return true;
}

// Checks presence, type and range but hands no number back; the caller keeps the JSON and reads
// the value from there.
bool has_number(const json& record, const char* key, double low, double high, std::string& fault) {
    const json* value = field(record, key);
    if (!value || !engine::JsonAccess::as_number(*value, low, high)) return fail(fault, key);
    return true;
}

bool has_optional_bool(const json& record, const char* key, std::string& fault) {
    const json* value = field(record, key);
    // Absence passes, but a key that is present with null or a number such as 1 fails.
    if (value && !value->is_boolean()) return fail(fault, key);
    return true;
}

// A raw box {min, max}: both three finite numbers.
bool has_box(const json& record, const char* key, std::string& fault) {
    const json* value = field(record, key);
    if (!value || !value->is_object()) return fail(fault, key);
    engine::Vec3 corner;
    // The corner's name is kept apart so that the two can be joined: a bad max in "box" is
    // reported as "box.max". `corner` is scratch, overwritten by the second read.
    std::string corner_fault;
    if (!read_vector(*value, "min", corner, corner_fault) || !read_vector(*value, "max", corner, corner_fault))
        return fail(fault, std::string(key) + "." + corner_fault);
    return true;
}

// A list of raw boxes.
bool has_box_list(const json& record, const char* key, std::string& fault) {
    const json* value = field(record, key);
    if (!value || !value->is_array()) return fail(fault, key);
    // An empty list passes. Otherwise the first bad box ends the check and its index goes into the
    // name, such as "triggers[2]".
    for (size_t i = 0; i < value->size(); ++i) {
        if (!GameSpace::original_box((*value)[i])) return fail(fault, std::string(key) + "[" + std::to_string(i) + "]");
    }
    return true;
}

}  // namespace

std::optional<LevelManifest> LevelDataReader::parse_manifest(const json& value, const std::string& file,
                                                             std::string& fault) {
    LevelManifest m;
    // fail's false is dropped by the comma operator, since this function has to answer with an
    // empty optional and not a bool.
    if (!value.is_object()) return fail(fault, "(root)"), std::nullopt;
    if (!read_text(value, "level", m.level, fault)) return std::nullopt;
    const json* models = field(value, "models");
    if (!models || !models->is_object()) return fail(fault, "models"), std::nullopt;
    engine::CappedWarnings warnings(file);
    for (auto it = models->begin(); it != models->end(); ++it) {
        const std::string& key = it.key();
        const json& model = it.value();
        ModelEntry entry;
        std::string bad;
        // A missing `idle` leaves entry.idle at its initial value, but one that is present and not
        // text drops the whole model. When the model is not an object, `bad` stays empty and the
        // warning ends at the model's key.
        const bool ok = model.is_object() && read_text(model, "directory", entry.directory, bad) &&
                        (!model.contains("idle") || read_text(model, "idle", entry.idle, bad));
        if (!ok) {
            warnings.warn("Model skipped", [&] {
                return "Model skipped: " + file + ": bad field models." + key + (bad.empty() ? "" : "." + bad);
            });
            continue;
        }
        m.models.emplace(key, std::move(entry));
    }
    const json* spawn = field(value, "spawn");
    if (!spawn || !spawn->is_object()) return fail(fault, "spawn"), std::nullopt;
    if (!read_vector(*spawn, "pos", m.spawn_pos, fault) || !read_vector(*spawn, "rot", m.spawn_rot, fault)) {
        // The vector reader knows only its own key, so the parent is added here: "pos" becomes
        // "spawn.pos".
        fault = "spawn." + fault;
        return std::nullopt;
    }
    // An absent count is accepted and leaves the manifest's initial value; a present one must be
    // in range or the manifest is refused.
    if (value.contains("collision_triangles") &&
        !read_integer(value, "collision_triangles", 0, MAX_TRIANGLE_COUNT, m.collision_triangles, fault))
        return std::nullopt;
    return m;
}

std::optional<EntityRecord> LevelDataReader::parse_entity(json&& r, std::string& fault) {
    // `fault` stays empty here, which makes parse_entities report the index alone.
    if (!r.is_object()) return std::nullopt;
    EntityRecord e;
    int64_t class_id = 0;
    if (!read_integer(r, "class_id", 0, MAX_CLASS_ID, class_id, fault)) return std::nullopt;
    // The cast loses nothing, as the read above has limited the id to 0 through MAX_CLASS_ID.
    e.class_id = int(class_id);
    if (!read_text(r, "class_name", e.class_name, fault)) return std::nullopt;
    // Unlike `res`, this id may also be -1.
    if (!read_integer(r, "model_res", -1, MAX_RESOURCE_ID, e.model_res, fault)) return std::nullopt;
    if (!read_integer(r, "res", 0, MAX_RESOURCE_ID, e.res, fault)) return std::nullopt;
    if (!read_vector(r, "pos", e.pos, fault)) return std::nullopt;
    if (!read_vector(r, "rot", e.rot, fault)) return std::nullopt;
    if (const json* props = field(r, "props"); props && !props->is_object()) return fail(fault, "props"), std::nullopt;
    // Has to come after every check, because the readers above still look fields up in r. A
    // refused record is therefore never moved from.
    e.source = std::move(r);
    return e;
}

std::optional<LevelDataReader::EntityList> LevelDataReader::parse_entities(json&& value, const std::string& file,
                                                                           engine::CappedWarnings& warnings,
                                                                           std::string& fault) {
    if (!value.is_array()) return fail(fault, "(root)"), std::nullopt;
    EntityList out;
    // Counts dropped records too, so it can exceed records.size(): ten entries with two bad ones
    // give 10 and 8.
    out.file_count = value.size();
    out.records.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        std::string bad;
        auto entity = parse_entity(std::move(value[i]), bad);
        if (!entity) {
            warnings.warn("Entity skipped", [&] {
                return "Entity skipped: " + file + ": bad field [" + std::to_string(i) + "]" + (bad.empty() ? "" : "." + bad);
            });
            continue;
        }
        out.records.push_back(std::move(*entity));
    }
    // Releases the refused records and the emptied list at once, leaving the caller's value null.
    value = json();
    return out;
}

std::optional<json> LevelDataReader::record_list(json&& value, const std::string& file, const std::string& label,
                                                 engine::CappedWarnings& warnings, std::string& fault,
                                                 const RecordCheck& check) {
    if (!value.is_array()) return fail(fault, "(root)"), std::nullopt;
    json kept = json::array();
    for (size_t i = 0; i < value.size(); ++i) {
        json& record = value[i];
        std::string bad;
        // The object test comes first, so a check is called only with objects. An empty check
        // function is skipped, as calling it would throw.
        if (record.is_object() && (!check || check(record, bad))) {
            kept.push_back(std::move(record));
            continue;
        }
        warnings.warn(label, [&] {
            return label + " skipped: " + file + ": bad field [" + std::to_string(i) + "]" + (bad.empty() ? "" : "." + bad);
        });
    }
    value = json();
    return kept;
}

bool LevelDataReader::check_goal(const json& record, std::string& fault) {
    int64_t res = 0;
    engine::Vec3 pos;
    // The chain stops at the first failing field, which is therefore the one named in `fault`.
    // `res` and `pos` are read only to prove they are readable.
    return read_integer(record, "res", 0, MAX_RESOURCE_ID, res, fault) && read_vector(record, "pos", pos, fault) &&
           has_box(record, "box", fault) && has_number(record, "radius", 0.0, 1e9, fault);
}

bool LevelDataReader::check_checkpoint(const json& record, std::string& fault) {
    // The three box lists must be present, though each may be empty; `joint` and `disable_earlier`
    // may be left out.
    return has_box_list(record, "triggers", fault) && has_box_list(record, "wolf", fault) &&
           has_box_list(record, "sheep", fault) && has_number(record, "yaw", -1e9, 1e9, fault) &&
           has_optional_bool(record, "joint", fault) && has_optional_bool(record, "disable_earlier", fault);
}

bool LevelDataReader::check_res(const json& record, std::string& fault) {
    int64_t res = 0;
    return read_integer(record, "res", 0, MAX_RESOURCE_ID, res, fault);
}

// Leaves `list` untouched, unlike record_list. Dropped boxes close up, so positions in the result
// need not match those in the file: with entry 1 bad, entry 2 lands at position 1.
std::vector<GameSpace::WorldBox> LevelDataReader::box_list(const json& list, const std::string& file,
                                                           const std::string& key, const std::string& label,
                                                           engine::CappedWarnings& warnings) {
    std::vector<GameSpace::WorldBox> boxes;
    if (!list.is_array()) {
        warnings.warn_line(label, label + " skipped: " + file + ": bad field " + key);
        return boxes;
    }
    boxes.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        if (auto box = GameSpace::original_box(list[i])) {
            boxes.push_back(*box);
            continue;
        }
        warnings.warn(label, [&] { return label + " skipped: " + file + ": bad field " + key + "[" + std::to_string(i) + "]"; });
    }
    return boxes;
}

}  // namespace woolbane
