#pragma once
// FoundationFiles: the optional data files of a level built from its data alone, read once when the
// level is built. A file that is absent reads as its empty value; one that is not JSON, or not of its
// shape at the top level (a record, or a list for telescopes.json), reads as absent too, with one
// warning. Inside a file, a list the build matches records in that is not a list, or a record that
// is not a list's kind, reads as empty with one warning; in those lists a record without an integer
// `res` is dropped with its own warning. What the files switch on is decided by their emptiness: a
// file that is absent, or present and empty.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace woolbane {

class ImportedLevel;

class FoundationFiles {
public:
    static FoundationFiles read(const ImportedLevel& level);

    nlohmann::json mines = nlohmann::json::object();              // mines.json: `mines`
    nlohmann::json telescopes = nlohmann::json::array();          // telescopes.json: a list with `res`
    nlohmann::json preview_actors = nlohmann::json::object();     // preview_actors.json: res -> {clip, frozen}
    nlohmann::json port_balance = nlohmann::json::object();       // port_balance.json
    nlohmann::json interactions = nlohmann::json::object();       // interactions.json: `rocks`
    nlohmann::json switches = nlohmann::json::object();           // switches.json: buttons, gates, lifts, ...
    nlohmann::json wildlife = nlohmann::json::object();           // wildlife.json: bulls, leaf_zones, leaves, sounds
    nlohmann::json sharks = nlohmann::json::object();             // sharks.json: sharks, sounds
    nlohmann::json rafts = nlohmann::json::object();              // rafts.json: rafts
    nlohmann::json mobile_platforms = nlohmann::json::object();   // mobile_platforms.json: platforms
    nlohmann::json catapults = nlohmann::json::object();          // catapults.json: rules, catapults, small_rocks
    nlohmann::json snow = nlohmann::json::object();               // snow.json: records, print_zones, sprites
    nlohmann::json elastic = nlohmann::json::object();            // elastic.json: items, trees
    nlohmann::json environment = nlohmann::json::object();        // environment.json: fly_boxes
    nlohmann::json slopes = nlohmann::json::object();             // slopes.json: slide_boxes
    nlohmann::json flute_encounter = nlohmann::json::object();    // dulo_flute_encounter.json, whole

    // Files whose presence alone switches a kind on (a malformed one counts as absent).
    bool has_environment = false;
    bool has_cinematic_triggers = false;
    bool has_slopes = false;
    bool has_frozen_river = false;
    bool has_geysers = false;
    bool has_flute_encounter = false;

    // The solid record classes that get no static body, because the objects of those kinds build
    // their own collision; which ones depends on which files are empty.
    std::vector<std::string> excluded_solid_classes() const;

    // The record of a file's list `key` whose `res` equals `res`, the last of them when several
    // share it; nullptr when none does. Each list is indexed by resource id on its first look-up.
    const nlohmann::json* record_by_res(const nlohmann::json& file, const char* key, int64_t res) const;
    // The same over several lists taken one after the other (the last match of them all wins).
    const nlohmann::json* record_by_res(const nlohmann::json& file, std::initializer_list<const char*> keys,
                                        int64_t res) const;
    // The last record of a list (the level's solid records, telescopes.json) with that `res`; records
    // without a whole `res` are never found.
    const nlohmann::json* last_with_res(const nlohmann::json& list, int64_t res) const;
    // The first record of `snow.json` `records` with that `res` (the first, unlike the other lists).
    const nlohmann::json* snow_record(int64_t res) const;
    // A file's value under `key`, or an empty record when it has none.
    static const nlohmann::json& member(const nlohmann::json& file, const char* key);

private:
    using Index = std::unordered_map<int64_t, const nlohmann::json*>;
    // The indexes by each list's address (and whether the first or the last record of a res counts).
    // A copy starts without them: its lists have other addresses.
    struct Indexes {
        std::map<std::pair<const nlohmann::json*, bool>, Index> by_list;
        Indexes() = default;
        Indexes(const Indexes&) {}
        Indexes& operator=(const Indexes&) {
            by_list.clear();
            return *this;
        }
    };
    const Index& index_of(const nlohmann::json& list, bool first) const;
    mutable Indexes indexes_;
};

}  // namespace woolbane
