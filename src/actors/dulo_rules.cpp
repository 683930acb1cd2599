/*
 * Turns parsed JSON into guard rules and a sound map, replacing bad input with empty values and a
 * warning instead of failing. The read functions load a file and pass its value to the matching
 * parse function, or return an empty result if loading fails. Parsing rules goes field by field
 * through the helpers, each of which yields a usable value whatever it finds, so one bad field
 * leaves the others intact.
 */
#include "actors/dulo_rules.h"

#include "engine/core/capped_warnings.h"
#include "engine/core/log.h"
#include "engine/io/field_reader.h"
#include "engine/io/json_access.h"
#include "data/game_space.h"
#include "data/level_data_reader.h"

namespace woolbane {

using nlohmann::json;

namespace {

constexpr double MAX_SECONDS = 3600.0;
constexpr double MAX_RAW_COORDINATE = 1.0e7;   // 100 km in centimetres

void warn(const std::string& file, const std::string& field, const char* problem) {
    engine::Log::warning(file + ": field '" + field + "' " + problem);
}

// A zone list; a record that is not a box is dropped with its own (capped) warning.
json zone_list(const json& data, const char* key, bool required, const std::string& file, engine::CappedWarnings& warnings) {
    json out = json::array();
    if (!data.contains(key)) {
        // `required` matters only for an absent key; a value that is not an array is reported even
        // for an optional list.
        if (required) warn(file, key, "is missing");
        return out;
    }
    // Indexing a const json object with an absent key is undefined, so the contains check has to
    // come first.
    const json& list = data[key];
    if (!list.is_array()) {
        warn(file, key, "must be an array");
        return out;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        if (GameSpace::original_box(list[i])) out.push_back(list[i]);
        else
            warnings.warn("Guard zone skipped", [&] {
                // The index is the position in the file's list, which can differ from the position
                // in `out` once a box has been dropped.
                return file + ": field '" + key + "[" + std::to_string(i) + "]' must be a box {min, max}";
            });
    }
    return out;
}

std::vector<std::vector<engine::Vec3>> route_list(const json& data, const std::string& file, engine::CappedWarnings& warnings) {
    std::vector<std::vector<engine::Vec3>> out;
    if (!data.contains("routes")) {
        warn(file, "routes", "is missing");
        return out;
    }
    const json& routes = data["routes"];
    if (!routes.is_array()) {
        warn(file, "routes", "must be an array");
        return out;
    }
    // Counts the points of accepted routes only, so a rejected route uses up none of the
    // allowance.
    size_t total = 0;
    for (size_t r = 0; r < routes.size(); ++r) {
        const auto skipped = [&](const std::string& problem) {
            warnings.warn("Guard route skipped", [&] { return file + ": field 'routes[" + std::to_string(r) + "]' " + problem; });
        };
        // Checked before any point is converted. With 4000 points kept, a route of 97 is skipped,
        // but a later one of 96 still fits, since exactly 4096 is allowed. A value that is not an
        // array falls through to the check below.
        if (routes[r].is_array() && total + routes[r].size() > DuloRules::MAX_ROUTE_POINTS) {
            skipped("takes the routes past " + std::to_string(DuloRules::MAX_ROUTE_POINTS) + " points in all");
            continue;
        }
        std::vector<engine::Vec3> points;
        // A route is kept or dropped whole, and the first bad point ends the loop. An empty array
        // stays good and is kept as a route without points.
        bool good = routes[r].is_array();
        for (size_t i = 0; good && i < routes[r].size(); ++i) {
            const auto p = engine::JsonAccess::as_vec3(routes[r][i]);
            // `p` is tested before it is dereferenced. The limit applies to each coordinate in
            // both directions, and a NaN fails it because the comparison is then false.
            good = p && glm::all(glm::lessThanEqual(glm::abs(*p), engine::Vec3(float(MAX_RAW_COORDINATE))));
            if (good) points.push_back(*p);
        }
        if (!good) {
            skipped("must be a list of points [x, y, z]");
            continue;
        }
        total += points.size();
        out.push_back(std::move(points));
    }
    return out;
}

// Each call makes its own reader, so a failure in one field cannot turn the next one into 0.
double number(const json& data, const char* key, double min, double max, const std::string& file) {
    engine::FieldReader r(data, file);
    const double value = r.get_number(key, min, max);
    r.warn();
    return r.ok() ? value : 0.0;
}

}  // namespace

DuloRules DuloRules::parse(const json& data, const std::string& file) {
    DuloRules rules;
    // The helpers look up keys and need an object, so anything else returns here with the default
    // rules, whose lists are empty arrays, not null.
    if (!data.is_object()) {
        engine::Log::warning(file + ": not a rules object; the guard has no zones, routes or head sweep");
        return rules;
    }
    // Shared by all the zone lists and the routes, so the cap on warnings covers them together.
    engine::CappedWarnings warnings(file);
    rules.green = zone_list(data, "green", true, file, warnings);
    rules.orange = zone_list(data, "orange", true, file, warnings);
    rules.hiding = zone_list(data, "hiding", true, file, warnings);
    rules.hit = zone_list(data, "hit", true, file, warnings);
    rules.authorized = zone_list(data, "authorized", true, file, warnings);
    rules.pursuit = zone_list(data, "pursuit", false, file, warnings);
    rules.catchable = zone_list(data, "catchable", false, file, warnings);
    rules.no_catch = zone_list(data, "no_catch", false, file, warnings);
    rules.put_sheep = zone_list(data, "put_sheep", false, file, warnings);
    rules.routes = route_list(data, file, warnings);
    {
        engine::FieldReader r(data, file);
        const int64_t mode = r.get_int("mode", 0, MAX_MODE);
        r.warn();
        // On failure no bit is set, so `has` is false for every flag.
        rules.mode = r.ok() ? mode : 0;
    }
    rules.knockout_seconds = number(data, "knockout_seconds", 0.0, MAX_SECONDS, file);
    rules.head_speed = number(data, "head_speed", -4096.0, 4096.0, file);
    rules.max_angle = number(data, "max_angle", -360.0, 360.0, file);
    {
        engine::FieldReader r(data, file);
        std::string folder = r.get_string("head_directory");
        r.warn();
        // A failed read leaves the folder as the empty string it started with.
        if (r.ok()) rules.head_directory = std::move(folder);
    }
    return rules;
}

DuloRules DuloRules::read(const std::string& path) {
    auto r = LevelDataReader::read(path, true, json());
    if (!r.ok()) {
        engine::Log::warning(r.error + "; the guard has no zones, routes or head sweep");
        // Returning here avoids passing an unread value to parse, which could add a second warning
        // for the same file.
        return DuloRules();
    }
    return parse(r.value, path);
}

std::map<std::string, std::string> DuloRules::parse_sounds(const json& data, const std::string& file) {
    std::map<std::string, std::string> out;
    if (!data.is_object()) {
        engine::Log::warning(file + ": not a sound bank object; no sounds are played");
        return out;
    }
    engine::CappedWarnings warnings(file);
    for (auto it = data.begin(); it != data.end(); ++it) {
        const std::string& id = it.key();
        // Only the kind of the value is checked: the id is taken as written, and whether the sound
        // file exists is not tested here. A bad entry does not affect the others.
        if (it->is_string()) out[id] = it->get<std::string>();
        else warnings.warn("Guard sound skipped", [&] { return file + ": field '" + id + "' must be a sound file path"; });
    }
    return out;
}

std::map<std::string, std::string> DuloRules::read_sounds(const std::string& path) {
    auto r = LevelDataReader::read(path, true, json());
    if (!r.ok()) {
        engine::Log::warning(r.error);
        return {};
    }
    return parse_sounds(r.value, path);
}

}  // namespace woolbane
