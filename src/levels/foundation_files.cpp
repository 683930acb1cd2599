// FoundationFiles: the checked read of a foundation level's optional files and the exclusion rules.
#include "levels/foundation_files.h"

#include "engine/core/capped_warnings.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "levels/imported_level.h"
#include "data/level_data_reader.h"

namespace woolbane {

using nlohmann::json;

namespace {

// What a file holds that the build reads by key: the lists it matches records in, by `res`, and the
// records it hands on whole.
struct Shape {
    // Keys whose value must be a list. Each is filtered record by record, so one bad record does
    // not cost the others.
    std::vector<const char*> record_lists;
    // Keys whose value must be an object. A wrong type is replaced by an empty object, which is
    // what lets the elastic tuning be walked key by key without a check.
    std::vector<const char*> records;
};

// Pointers to members tie a file name to the field it fills, so one loop in read() serves all
// files.
struct File {
    const char* name;
    json FoundationFiles::*member;
    bool FoundationFiles::*present;   // where its presence is kept, when that matters
    bool is_list;                     // telescopes.json is a list of records
    Shape shape;
};

// A key that is not listed here reaches its reader as it stands in the file; "fly_boxes" of
// environment.json is one, so the rocket row checks it itself. A file marked as a list is filtered
// as a whole and its shape is not used.
const File FILES[] = {
    {"mines.json", &FoundationFiles::mines, nullptr, false, {{"mines"}, {}}},
    {"telescopes.json", &FoundationFiles::telescopes, nullptr, true, {}},
    {"preview_actors.json", &FoundationFiles::preview_actors, nullptr, false, {}},
    {"port_balance.json", &FoundationFiles::port_balance, nullptr, false, {{}, {"clock_collision_region", "elastic"}}},
    {"interactions.json", &FoundationFiles::interactions, nullptr, false, {{"rocks"}, {}}},
    {"switches.json", &FoundationFiles::switches, nullptr, false,
     {{"buttons", "gates", "lifts", "weighted_platforms", "triggered_stones"}, {}}},
    {"wildlife.json", &FoundationFiles::wildlife, nullptr, false, {{"bulls", "leaf_zones", "leaves"}, {"sounds"}}},
    {"sharks.json", &FoundationFiles::sharks, nullptr, false, {{"sharks"}, {"sounds"}}},
    {"rafts.json", &FoundationFiles::rafts, nullptr, false, {{"rafts"}, {}}},
    {"mobile_platforms.json", &FoundationFiles::mobile_platforms, nullptr, false, {{"platforms"}, {}}},
    {"catapults.json", &FoundationFiles::catapults, nullptr, false, {{"catapults", "small_rocks"}, {}}},
    {"snow.json", &FoundationFiles::snow, nullptr, false, {{"records"}, {"sprites"}}},
    {"elastic.json", &FoundationFiles::elastic, nullptr, false, {{"items", "trees"}, {}}},
    {"environment.json", &FoundationFiles::environment, &FoundationFiles::has_environment, false, {}},
    {"slopes.json", &FoundationFiles::slopes, &FoundationFiles::has_slopes, false, {}},
    {"dulo_flute_encounter.json", &FoundationFiles::flute_encounter, &FoundationFiles::has_flute_encounter, false,
     {}},
};

// Files read by their own objects: here only whether they are there, and JSON.
struct PresenceFile {
    const char* name;
    bool FoundationFiles::*present;
};
const PresenceFile PRESENCE_FILES[] = {
    {"cinematic_triggers.json", &FoundationFiles::has_cinematic_triggers},
    {"frozen_river.json", &FoundationFiles::has_frozen_river},
    {"geysers.json", &FoundationFiles::has_geysers},
};

// The file's value, or none (with one warning) when it is absent or malformed.
std::optional<json> read_file(const std::string& path, bool is_list) {
    // Only a failed read or a wrong root is reported here; an absent file answers none without a
    // message, as these files are optional.
    auto r = LevelDataReader::read(path, false, json());
    if (!r.ok()) {
        engine::Log::warning("Data file ignored: " + r.error);
        return std::nullopt;
    }
    if (r.absent) return std::nullopt;
    // The root must be an array for a list file and an object for the others, because the later
    // steps search it by key or by record.
    if (is_list ? !r.value.is_array() : !r.value.is_object()) {
        engine::Log::warning("Data file ignored: " + path + ": bad field (root)");
        return std::nullopt;
    }
    return std::move(r.value);
}

// Repairs the value in place. A key that is absent stays absent, and member() later answers an
// empty object for it.
void check_shape(json& value, const Shape& shape, const std::string& path) {
    engine::CappedWarnings warnings(path);
    std::string fault;
    for (const char* key : shape.record_lists) {
        auto it = value.find(key);
        if (it == value.end()) continue;
        if (!it->is_array()) {
            // The whole list is given up but the rest of the file is kept: "rocks": 5 becomes an
            // empty list, and lookups in it find nothing.
            engine::Log::warning(std::string("Data list ignored: ") + path + ": bad field " + key);
            *it = json::array();
            continue;
        }
        *it = *LevelDataReader::record_list(std::move(*it), path + ": " + key, "Record", warnings, fault,
                                            LevelDataReader::check_res);
    }
    for (const char* key : shape.records) {
        auto it = value.find(key);
        if (it == value.end() || it->is_object()) continue;
        engine::Log::warning(std::string("Data record ignored: ") + path + ": bad field " + key);
        *it = json::object();
    }
}

// Each entry of preview_actors.json is {clip: text, frozen: optional flag}; a bad one is dropped alone.
void check_previews(json& previews, const std::string& path) {
    engine::CappedWarnings warnings(path);
    // The iterator moves on only when an entry is kept, because erase() already answers the next
    // one.
    for (auto it = previews.begin(); it != previews.end();) {
        const json& entry = *it;
        // Null means a good entry, while an empty text means the entry itself is no object. For an
        // entry "a" with a number as its clip the warning names "a.clip". The object test comes
        // first because the others look up keys.
        const char* fault = !entry.is_object()                                         ? ""
                            : !entry.contains("clip") || !entry["clip"].is_string()    ? ".clip"
                            : entry.contains("frozen") && !entry["frozen"].is_boolean() ? ".frozen"
                                                                                        : nullptr;
        if (!fault) {
            ++it;
            continue;
        }
        // The message must be built before the erase below, as it takes the key from the iterator.
        warnings.warn("Preview skipped", [&] { return "Preview skipped: " + path + ": bad field " + it.key() + fault; });
        it = previews.erase(it);
    }
}

bool is_empty(const json& file) { return file.empty(); }

}  // namespace

// Each file stands alone: one that is absent or malformed leaves its field at the default and the
// reading goes on.
FoundationFiles FoundationFiles::read(const ImportedLevel& level) {
    FoundationFiles files;
    for (const File& f : FILES) {
        const std::string path = level.data_path(f.name);
        auto value = read_file(path, f.is_list);
        if (!value) continue;
        if (f.is_list) {
            engine::CappedWarnings warnings(path);
            std::string fault;
            *value = *LevelDataReader::record_list(std::move(*value), path, "Record", warnings, fault,
                                                   LevelDataReader::check_res);
        } else {
            check_shape(*value, f.shape, path);
        }
        if (f.member == &FoundationFiles::preview_actors) check_previews(*value, path);
        files.*(f.member) = std::move(*value);
        // Set only after the value was accepted, so a malformed file counts as not there.
        if (f.present) files.*(f.present) = true;
    }
    for (const PresenceFile& f : PRESENCE_FILES) {
        const std::string path = level.data_path(f.name);
        auto r = LevelDataReader::read(path, false, json());
        if (!r.ok()) engine::Log::warning("Data file ignored: " + r.error);
        // Any readable JSON counts, whatever its root; the objects that use these files read the
        // contents themselves.
        files.*(f.present) = r.ok() && !r.absent;
    }
    return files;
}

// Names are collected in groups. Most groups depend on whether their file brought any data, and
// one is added in every level.
std::vector<std::string> FoundationFiles::excluded_solid_classes() const {
    std::vector<std::string> out;
    auto add = [&](std::initializer_list<const char*> names) { out.insert(out.end(), names.begin(), names.end()); };
    // With interaction data six names are excluded, without it only the first three of them.
    if (!is_empty(interactions)) add({"Mailbox", "Salad", "SignPostSimple", "Rock", "Bush", "seesaw"});
    else add({"Mailbox", "Salad", "SignPostSimple"});
    if (!is_empty(switches)) add({"SensibleButton", "Wooden Lift", "WoodenPlatForm", "FallingGate"});
    add({"Rocks", "box", "HiddenRocks", "TimeKeeper", "Flute", "SheepCostume", "MineDetector", "TriggedStone", "bull",
         "HeapOfLeaf", "Leaf", "Shark"});
    if (!is_empty(rafts)) add({"Raft"});
    if (!is_empty(mines)) add({"DefusableMine"});
    if (!is_empty(snow)) add({"SlidingIceCube", "Snowball", "SnowyGround", "IceGround", "GroundMine"});
    if (!is_empty(mobile_platforms)) add({"RCarpetMobile"});
    // The same test decides in the class table whether catapults and small rocks are built as
    // their own kinds, so the two must change together.
    if (catapults.contains("rules")) add({"Catapult", "SmallRock"});
    return out;
}

// Answers a reference into `file`, so the file must outlive its use. A missing key and a file that
// is no object both give an empty object, which callers expecting an array must still test for.
const json& FoundationFiles::member(const json& file, const char* key) {
    static const json empty = json::object();
    if (!file.is_object()) return empty;
    const auto it = file.find(key);
    return it == file.end() ? empty : *it;
}

// Builds the index on the first lookup in a list and reuses it afterwards. It is keyed by the
// list's address and holds pointers to the records, so a list must not be changed or moved once it
// has been searched.
const FoundationFiles::Index& FoundationFiles::index_of(const json& list, bool first) const {
    const auto key = std::make_pair(&list, first);
    auto it = indexes_.by_list.find(key);
    if (it != indexes_.by_list.end()) return it->second;
    Index index;
    if (list.is_array()) {
        for (const json& record : list) {
            // Records without a usable "res" are left out of the index and cannot be found, but
            // they stay in the list.
            const auto res = record.is_object() && record.contains("res")
                                 ? engine::JsonAccess::as_int(record["res"], 0, LevelDataReader::MAX_RESOURCE_ID)
                                 : std::nullopt;
            if (!res) continue;
            // emplace() keeps an entry that is already there, while the assignment below replaces
            // it. With two records of resource 7, `first` finds the earlier one and otherwise the
            // later one is found.
            if (first) index.emplace(*res, &record);
            else index[*res] = &record;
        }
    }
    return indexes_.by_list.emplace(key, std::move(index)).first->second;
}

const json* FoundationFiles::last_with_res(const json& list, int64_t res) const {
    const Index& index = index_of(list, false);
    const auto it = index.find(res);
    return it == index.end() ? nullptr : it->second;
}

// There is no early exit, because a later key overrides an earlier one. A resource in both lists
// is answered from the last key given, and one in neither gives null.
const json* FoundationFiles::record_by_res(const json& file, std::initializer_list<const char*> keys, int64_t res) const {
    const json* found = nullptr;
    for (const char* key : keys) {
        if (const json* r = last_with_res(member(file, key), res)) found = r;
    }
    return found;
}

const json* FoundationFiles::record_by_res(const json& file, const char* key, int64_t res) const {
    return last_with_res(member(file, key), res);
}

const json* FoundationFiles::snow_record(int64_t res) const {
    // Snow records use the index that keeps the first of several records, unlike last_with_res.
    // The two kinds of index are cached apart, even for the same list.
    const Index& index = index_of(member(snow, "records"), true);
    const auto it = index.find(res);
    return it == index.end() ? nullptr : it->second;
}

}  // namespace woolbane
