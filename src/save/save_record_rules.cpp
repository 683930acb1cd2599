// Field-by-field validation of save records (level, tutorial and studio layouts) and of the
// progress record they carry.
#include "save/save_record_rules.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data/json_checks.h"
#include "save/original_progress.h"

namespace woolbane {

namespace {

using nlohmann::json;

// What one key of a list entry must hold.
enum class Need {
    // A key that holds JSON null still counts as present, because the test is on the key being
    // there and not on its value.
    PRESENT,          // any value
    TEXT,
    BOOLEAN,
    NUMBER,           // finite number
    VECTOR,
    CLASS_ID,         // whole 0..MAX_CLASS_ID
    TUTORIAL_CLASS,   // a whole number equal to TUTORIAL_ITEM_CLASS (10.5 is not)
    HEIGHT,           // finite, magnitude at most MAX_VECTOR_MAGNITUDE
    DISTANCE,         // finite, at least 0
    CONTAINER_STATE,  // "sealed", "fall" or "open"
    CONTAINERS,       // a list of delivery containers when present
};

// One row of a rule table. Rows are checked in table order and the first failing row is the one
// reported, so reordering a table changes which problem a caller sees.
struct FieldRule {
    const char* key;
    Need need;
};
using Rules = std::initializer_list<FieldRule>;

// Each table is a view of an array that lives as long as the program, so passing Rules by value
// copies the view and not the rows.
const Rules LEVEL_INVENTORY = {{"id", Need::TEXT}, {"class_id", Need::CLASS_ID}};
const Rules TUTORIAL_INVENTORY = {{"id", Need::TEXT}, {"class_id", Need::TUTORIAL_CLASS}};
const Rules ITEMS = {{"id", Need::TEXT}, {"position", Need::VECTOR}, {"home", Need::VECTOR}, {"available", Need::BOOLEAN}};
// Here `resource` must be a finite number, as in WEIGHTED_PLATFORMS; the other tables with that
// key accept any value under it.
const Rules SHEEP = {{"position", Need::VECTOR}, {"resource", Need::NUMBER}};
// `containers` is the one nested list: its entries are checked against the CONTAINERS table, and
// the key may be left out.
const Rules MAILBOXES = {{"resource", Need::PRESENT}, {"opened", Need::BOOLEAN}, {"committed", Need::BOOLEAN},
                         {"containers", Need::CONTAINERS}};
const Rules TUTORIAL_MAILBOXES = {{"resource", Need::PRESENT}, {"opened", Need::BOOLEAN}, {"committed", Need::BOOLEAN}};
const Rules CONTAINERS = {{"resource", Need::PRESENT}, {"position", Need::VECTOR}, {"state", Need::CONTAINER_STATE},
                          {"held", Need::BOOLEAN}};
const Rules BREAKABLE_ROCKS = {{"resource", Need::PRESENT}, {"broken", Need::BOOLEAN}};
const Rules PUSHABLES = {{"resource", Need::PRESENT}, {"position", Need::VECTOR}};
const Rules WEIGHTED_PLATFORMS = {{"resource", Need::NUMBER}, {"height", Need::HEIGHT}};
const Rules GATES = {{"resource", Need::PRESENT}, {"opened", Need::BOOLEAN}, {"latched", Need::BOOLEAN}};
const Rules MOBILE_PLATFORMS = {{"resource", Need::PRESENT}, {"distance", Need::DISTANCE}};
const Rules FALLING_ROCKS = {{"resource", Need::PRESENT}, {"active", Need::BOOLEAN}};
const Rules TUTORIAL_ROCKS = {{"position", Need::VECTOR}, {"resource", Need::PRESENT}};

// An empty path stands for the record itself, so a top-level key is reported as "inventory" and
// not as ".inventory".
std::string join(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// Together with join this builds paths such as "world.mailboxes[2].containers[0].state"; indexes
// count from 0.
std::string indexed(const std::string& path, size_t index) { return path + "[" + std::to_string(index) + "]"; }

// Returns nullptr both for a missing key and for a `map` that is not an object, so callers can
// look up first and test once. The pointer refers into `map` and must not outlive it.
const json* member(const json& map, std::string_view key) {
    if (!map.is_object()) return nullptr;
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &*it;
}

// Folds "absent" into "not a finite number", so number rules need a single test.
std::optional<double> finite(const json* value) {
    return value ? JsonChecks::finite_number(*value) : std::nullopt;
}

// Declared early because the checks call each other in a ring: list_problem, entry_problem,
// value_problem and back to list_problem for mailbox containers. The ring ends there, since the
// CONTAINERS table has no nested list of its own.
std::string list_problem(const json& list, const std::string& path, Rules rules);

// The first broken rule of one value at `path`, or "".
std::string value_problem(const json* value, Need need, const std::string& path) {
    // `value` is nullptr when the key is missing. Each case tests for that before it dereferences,
    // and every need except CONTAINERS then fails.
    bool ok = false;
    switch (need) {
        case Need::PRESENT: ok = value != nullptr; break;
        case Need::TEXT: ok = value && value->is_string(); break;
        case Need::BOOLEAN: ok = value && value->is_boolean(); break;
        case Need::NUMBER: ok = finite(value).has_value(); break;
        case Need::VECTOR: ok = value && SaveRecordRules::valid_vector(*value); break;
        case Need::CLASS_ID:
            // has_value asks whether a number in range came back, not what it is, so class 0 is
            // accepted.
            ok = value && JsonChecks::whole_number(*value, 0, SaveRecordRules::MAX_CLASS_ID).has_value();
            break;
        case Need::TUTORIAL_CLASS:   // exactly the class, not a number that rounds to it
            ok = value && JsonChecks::exact_integer(*value, SaveRecordRules::TUTORIAL_ITEM_CLASS,
                                                    SaveRecordRules::TUTORIAL_ITEM_CLASS).has_value();
            break;
        case Need::HEIGHT: {
            const auto height = finite(value);
            // The limit is on the magnitude, so heights below zero pass as long as they are no
            // further from zero than the limit.
            ok = height && std::fabs(*height) <= SaveRecordRules::MAX_VECTOR_MAGNITUDE;
            break;
        }
        case Need::DISTANCE: {
            const auto distance = finite(value);
            ok = distance && *distance >= 0.0;
            break;
        }
        case Need::CONTAINER_STATE:
            ok = value && value->is_string() && (*value == "sealed" || *value == "fall" || *value == "open");
            break;
        case Need::CONTAINERS:
            // Absence is excused but a null is not: a `containers` key holding null goes on to
            // list_problem and fails there as a non-array.
            if (!value) return {};  // absent counts as empty
            // Returned directly, so that the path names the faulty container field and not just
            // the list.
            return list_problem(*value, path, CONTAINERS);
    }
    // The empty string means success, so `path` must never be empty here; a failed check would
    // otherwise read as a pass.
    return ok ? std::string() : path;
}

// Keys without a row in the table are ignored, so an entry may carry extra data and still pass.
std::string entry_problem(const json& entry, const std::string& path, Rules rules) {
    if (!entry.is_object()) return path;
    for (const FieldRule& rule : rules) {
        std::string problem = value_problem(member(entry, rule.key), rule.need, join(path, rule.key));
        if (!problem.empty()) return problem;
    }
    return {};
}

// An empty array passes. If the second item of a level has a `position` of two elements, the
// result is "world.items[1].position": the index is added here, the key in entry_problem.
std::string list_problem(const json& list, const std::string& path, Rules rules) {
    if (!list.is_array()) return path;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string problem = entry_problem(list[i], indexed(path, i), rules);
        if (!problem.empty()) return problem;
    }
    return {};
}

// OPTIONAL excuses a missing key and nothing else; a list that is there is checked as strictly as
// a required one.
enum class Presence { REQUIRED, OPTIONAL };

// A list under `key` of `map`, checked entry by entry.
std::string member_list_problem(const json& map, const std::string& path, std::string_view key, Rules rules,
                                Presence presence) {
    const json* list = member(map, key);
    if (!list) return presence == Presence::REQUIRED ? join(path, key) : std::string();
    return list_problem(*list, join(path, key), rules);
}

// The arguments are all evaluated, in the order written, before the first non-empty one is picked.
// A check passed here must therefore be able to run even when an earlier one has failed; checks
// that depend on an earlier result need their own early return.
std::string first_of(std::initializer_list<std::string> problems) {
    for (const std::string& problem : problems)
        if (!problem.empty()) return problem;
    return {};
}

// `index` whole in [low, high]; `position` and `camera` vectors; `facing` a number. The index is
// skipped when low > high (the studio does not examine it).
std::string pose_checkpoint_problem(const json& record, int64_t low, int64_t high) {
    const json* checkpoint = member(record, "checkpoint");
    // Tested ahead of the fields because the calls below dereference `checkpoint`.
    if (!checkpoint || !checkpoint->is_object()) return "checkpoint";
    if (low <= high) {
        const json* index = member(*checkpoint, "index");
        if (!index || !JsonChecks::whole_number(*index, low, high)) return "checkpoint.index";
    }
    return first_of({value_problem(member(*checkpoint, "position"), Need::VECTOR, "checkpoint.position"),
                     value_problem(member(*checkpoint, "facing"), Need::NUMBER, "checkpoint.facing"),
                     value_problem(member(*checkpoint, "camera"), Need::VECTOR, "checkpoint.camera")});
}

// --- level layout ("lvl_01" to "lvl_17") ---

std::string level_world_problem(const json& record) {
    const json* world = member(record, "world");
    if (!world || !world->is_object()) return "world";
    const std::string at = "world";
    // The first three lists must be present, though they may be empty. The others may be missing,
    // so a record without them still passes.
    return first_of({member_list_problem(*world, at, "items", ITEMS, Presence::REQUIRED),
                     member_list_problem(*world, at, "sheep", SHEEP, Presence::REQUIRED),
                     member_list_problem(*world, at, "mailboxes", MAILBOXES, Presence::REQUIRED),
                     member_list_problem(*world, at, "rocks", BREAKABLE_ROCKS, Presence::OPTIONAL),
                     member_list_problem(*world, at, "pushables", PUSHABLES, Presence::OPTIONAL),
                     member_list_problem(*world, at, "weighted_platforms", WEIGHTED_PLATFORMS, Presence::OPTIONAL),
                     member_list_problem(*world, at, "gates", GATES, Presence::OPTIONAL),
                     member_list_problem(*world, at, "mobile_platforms", MOBILE_PLATFORMS, Presence::OPTIONAL)});
}

std::string level_layout_problem(const json& record, int level_number) {
    // Level 1 has an upper limit of its own for the checkpoint index; the other numbered levels
    // share one. The lower limit passed below is -1 for all of them.
    const int max_index =
        level_number == 1 ? SaveRecordRules::LEVEL_01_MAX_CHECKPOINT_INDEX : SaveRecordRules::MAX_CHECKPOINT_INDEX;
    std::string problem = pose_checkpoint_problem(record, -1, max_index);
    if (!problem.empty()) return problem;
    problem = member_list_problem(record, "", "inventory", LEVEL_INVENTORY, Presence::REQUIRED);
    if (!problem.empty()) return problem;
    problem = level_world_problem(record);
    if (!problem.empty()) return problem;
    // Just the kind of value is checked; what the object holds is not examined here.
    const json* lessons = member(record, "lessons");
    if (!lessons || !lessons->is_object()) return "lessons";
    return {};
}

// --- tutorial layout ("lvl_00") ---

std::string tutorial_layout_problem(const json& record) {
    // The tutorial does not share pose_checkpoint_problem: its checkpoint holds an index from 0
    // and a `reached` list, while the position and yaw are kept under `training`.
    const json* checkpoint = member(record, "checkpoint");
    if (!checkpoint || !checkpoint->is_object()) return "checkpoint";
    const json* index = member(*checkpoint, "index");
    if (!index || !JsonChecks::whole_number(*index, 0, SaveRecordRules::TUTORIAL_MAX_CHECKPOINT_INDEX))
        return "checkpoint.index";
    // The elements of `reached` are not examined, so code that reads them cannot rely on their
    // type.
    const json* reached = member(*checkpoint, "reached");
    if (!reached || !reached->is_array()) return "checkpoint.reached";

    std::string problem = member_list_problem(record, "", "inventory", TUTORIAL_INVENTORY, Presence::REQUIRED);
    if (!problem.empty()) return problem;

    // Must come before the first_of call below, which dereferences `training` in each of its
    // arguments.
    const json* training = member(record, "training");
    if (!training || !training->is_object()) return "training";
    const json* training_index = member(*training, "index");
    if (!training_index || !JsonChecks::whole_number(*training_index, 0, SaveRecordRules::TUTORIAL_MAX_TRAINING_INDEX))
        return "training.index";
    problem = first_of({value_problem(member(*training, "position"), Need::VECTOR, "training.position"),
                        value_problem(member(*training, "yaw"), Need::NUMBER, "training.yaw")});
    if (!problem.empty()) return problem;

    const json* world = member(record, "world");
    if (!world || !world->is_object()) return "world";
    const std::string at = "world";
    // Unlike in a numbered level, all four lists are required, and `rocks` entries follow another
    // table: a position and a resource instead of a `broken` flag.
    problem = first_of({member_list_problem(*world, at, "falling", FALLING_ROCKS, Presence::REQUIRED),
                        member_list_problem(*world, at, "mailboxes", TUTORIAL_MAILBOXES, Presence::REQUIRED),
                        member_list_problem(*world, at, "items", ITEMS, Presence::REQUIRED),
                        member_list_problem(*world, at, "rocks", TUTORIAL_ROCKS, Presence::REQUIRED)});
    if (!problem.empty()) return problem;
    // `platforms` is an object here and not a list; its members are not examined.
    const json* platforms = member(*world, "platforms");
    if (!platforms || !platforms->is_object()) return "world.platforms";
    const json* gate_open = member(*world, "gate_open");
    if (!gate_open || !gate_open->is_boolean()) return "world.gate_open";
    return {};
}

// --- studio layout ("studio") ---

std::string studio_layout_problem(const json& record) {
    // The studio's checkpoint index is not examined.
    std::string problem = pose_checkpoint_problem(record, 1, 0);
    if (!problem.empty()) return problem;
    // record_problem has already checked the contents of a progress record that is present, so
    // what remains is to insist on one. The arrivals check below dereferences it without a further
    // test.
    if (!member(record, "progress")) return "progress";  // examined with the common keys

    if (const json* resume = member(record, "resume_checkpoint")) {
        if (!resume->is_object()) return "resume_checkpoint";
        // An empty object means there is nothing to resume and passes, as does a missing key.
        if (!resume->empty()) {
            const json* level = member(*resume, "level");
            // A studio record inside a studio record is refused before the recursive call. That
            // limits the nesting to one step, as the level and tutorial layouts never call
            // record_problem.
            if (level && *level == "studio") return "resume_checkpoint.level";
            problem = SaveRecordRules::record_problem(*resume);
            // The inner path is relative to the nested record, so it is prefixed:
            // "checkpoint.index" becomes "resume_checkpoint.checkpoint.index".
            if (!problem.empty()) return join("resume_checkpoint", problem);
        }
    }

    if (const json* arrivals = member(record, "studio_arrivals")) {
        if (!arrivals->is_array() || arrivals->size() > size_t(OriginalProgress::TOTAL_SHEEP))
            return "studio_arrivals";
        // Stays nullptr when the progress has no `completed_levels`; then the first arrival fails
        // and just an empty list passes.
        const json* completed = member(*member(record, "progress"), "completed_levels");
        std::set<std::string, std::less<>> seen;
        for (size_t i = 0; i < arrivals->size(); ++i) {
            const json& arrival = (*arrivals)[i];
            const std::string at = indexed("studio_arrivals", i);
            // Has to precede get_ref, which throws when the value is not a string.
            if (!arrival.is_string()) return at;
            const std::string& level = arrival.get_ref<const std::string&>();
            const int number = OriginalProgress::level_number(level);
            // Number 0 is in range, so the tutorial can be an arrival too.
            if (number < 0 || number >= OriginalProgress::TOTAL_SHEEP) return at;
            const json* done = completed ? member(*completed, level) : nullptr;
            // The level must be marked true in the progress of this same record; an entry of false
            // counts like a missing one.
            if (!done || *done != true) return at;
            // insert reports false for a level already seen, so the second of two equal arrivals
            // is the one named, for example "studio_arrivals[1]".
            if (!seen.insert(level).second) return at;
        }
    }
    return {};
}

}  // namespace

// The limit applies to each element and not to the length of the vector. [0, 0] fails for its size
// and [0, "1", 0] for its type.
bool SaveRecordRules::valid_vector(const json& value) {
    if (!value.is_array() || value.size() != 3) return false;
    for (const json& element : value) {
        const auto number = JsonChecks::finite_number(element);
        if (!number || std::fabs(*number) > MAX_VECTOR_MAGNITUDE) return false;
    }
    return true;
}

// Paths are relative to the progress record, for example "clocks[2]"; record_problem adds the
// prefix. `clocks`, `bonus_count` and `bonus_points` are required, while `completed_levels` and
// `bonus_flags` may be missing.
std::string SaveRecordRules::progress_problem(const json& value) {
    if (!value.is_object()) return "progress";
    const json* clocks = member(value, "clocks");
    if (!clocks || !clocks->is_array()) return "clocks";
    for (size_t i = 0; i < clocks->size(); ++i) {
        const json& clock = (*clocks)[i];
        // The string test comes first because get_ref throws on other types. Of the text itself,
        // just the prefix is checked.
        if (!clock.is_string() || !clock.get_ref<const std::string&>().starts_with("lvl_")) return indexed("clocks", i);
    }
    if (const json* completed = member(value, "completed_levels")) {
        if (!completed->is_object()) return "completed_levels";
        for (const auto& [level, done] : completed->items()) {
            // Both true and false are allowed, so a key in this map does not by itself mean the
            // level was completed.
            if (!OriginalProgress::valid_level(level) || !done.is_boolean()) return join("completed_levels", level);
        }
    }
    if (const json* flags = member(value, "bonus_flags")) {
        if (!JsonChecks::exact_integer(*flags, 0, MAX_BONUS_FLAGS)) return "bonus_flags";
    }
    // Stored counters become integers on restore, so their size is bounded.
    for (const char* key : {"bonus_count", "bonus_points"}) {
        // The range is symmetric, so negative counters are accepted. Both keys must be present,
        // since a missing one fails like a value out of range.
        const json* number = member(value, key);
        if (!number || !JsonChecks::whole_number(*number, -MAX_STORED_POINTS, MAX_STORED_POINTS)) return key;
    }
    return {};
}

// Returns "" for a valid record and otherwise the path of the first broken rule. The order
// matters: version, level and progress are settled before a layout is chosen, and the layout
// checks rely on that.
std::string SaveRecordRules::record_problem(const json& value) {
    if (!value.is_object()) return "record";
    const json* version = member(value, "version");
    const auto version_number = finite(version);
    // Compared as a double, so a version stored as a float with no fraction matches the whole
    // number. A missing or non-numeric version gives no value and fails.
    if (!version_number || *version_number != double(RECORD_VERSION)) return "version";

    const json* level = member(value, "level");
    if (!level || !level->is_string()) return "level";
    const std::string& level_id = level->get_ref<const std::string&>();
    const bool studio = level_id == "studio";
    const int number = OriginalProgress::level_number(level_id);
    // "studio" is recognised by its name, so it is exempt from the need for a level number.
    if (!studio && number < 0) return "level";

    // Optional at this point, which lets level and tutorial records omit it; the studio layout
    // demands it later.
    if (const json* progress = member(value, "progress")) {
        std::string problem = progress_problem(*progress);
        // A progress value that is not an object comes back as plain "progress" and is left as it
        // is, which avoids "progress.progress". Others are prefixed, so "clocks[2]" becomes
        // "progress.clocks[2]".
        if (!problem.empty()) return problem == "progress" ? problem : join("progress", problem);
    }

    // The studio is dispatched before `number` is looked at, because its number has not been
    // checked. Number 0 then selects the tutorial, and what is left is a positive level number.
    if (studio) return studio_layout_problem(value);
    if (number == 0) return tutorial_layout_problem(value);
    return level_layout_problem(value, number);
}

}  // namespace woolbane
