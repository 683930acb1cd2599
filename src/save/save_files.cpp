// The save service: slot files, save records, the newest slot and the scene hand-overs.
#include "save/save_files.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/format_checked.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "engine/scene/node.h"
#include "data/game_space.h"
#include "text/game_localization.h"
#include "save/checkpoint_snapshot_source.h"
#include "data/json_checks.h"
#include "save/original_progress.h"
#include "save/save_record_rules.h"
#include "save/slot_damage_notices.h"
#include "save/slot_file.h"
#include "save/ui_text_lookup.h"

namespace woolbane {

using nlohmann::json;

// A record handed over to the next scene. initialize_studio() takes it and empties it when it is
// valid and its level is "studio"; otherwise it is left as it is.
json SaveFiles::pending = json::object();
// The level record to go back to from the studio; an empty map means there is none.
json SaveFiles::resume_checkpoint = json::object();
std::vector<std::string> SaveFiles::studio_arrivals;
bool SaveFiles::startup_offered = false;
bool SaveFiles::studio_initialized = false;
bool SaveFiles::progress_loaded = false;

namespace {

// Not owned: the lookup has to outlive its use here. While it is null, texts come from
// GameLocalization.
const UiTextLookup* ui_lookup = nullptr;

constexpr const char* SLOT_FILE_PATTERN = "saves/slot_%d.json";
constexpr const char* SNAPSHOT_NODE = "CheckpointSave";
constexpr const char* LEVEL_SCENE_PATTERN = "scenes/levels/Level%02d";
// Slots in the order the newest-slot rule reads them: a full tie goes to the one read later.
constexpr int LATEST_SLOT_ORDER[] = {1, 2, 3, 0};

std::string ui(std::string_view source) {
    return ui_lookup ? ui_lookup->ui(source) : GameLocalization::ui(std::string(source));
}

// One shared object with static lifetime, so the helpers below can return a reference even when
// there is nothing to refer to.
const json& empty_map() {
    static const json empty = json::object();
    return empty;
}

// A missing key or a value that is no object gives the empty map, so lookups can be chained
// without a throw. The result may point into the given map, which must stay alive and unchanged
// while it is used.
const json& member_or_empty(const json& map, const char* key) {
    if (!map.is_object()) return empty_map();
    const auto it = map.find(key);
    return it == map.end() ? empty_map() : *it;
}

// The text entries of a record's `studio_arrivals`; an empty list unless every entry is text.
std::vector<std::string> arrivals_of(const json& record) {
    std::vector<std::string> arrivals;
    const json& list = member_or_empty(record, "studio_arrivals");
    if (!list.is_array()) return arrivals;
    for (const json& entry : list) {
        // One entry that is not text discards the whole list, including those already gathered.
        if (!entry.is_string()) return {};
        arrivals.push_back(entry.get<std::string>());
    }
    return arrivals;
}

bool contains(const std::vector<std::string>& list, std::string_view value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Local time with fixed-width fields from year to second, so comparing two such texts as strings
// compares the times. latest_slot() relies on that.
std::string saved_at_text(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// Where the wolf stands in the studio: the spawn of the studio's manifest, in world space.
engine::Vec3 studio_spawn_point() {
    const json manifest = engine::JsonAccess::read_resource(SaveFiles::STUDIO_MANIFEST).value_or(json());
    const json& pos = member_or_empty(member_or_empty(manifest, "spawn"), "pos");
    if (!SaveRecordRules::valid_vector(pos)) {
        engine::Log::warning(std::string(SaveFiles::STUDIO_MANIFEST) +
                             ": field spawn.pos is missing or invalid; the studio autosave uses the origin");
        return engine::Vec3(0.0f);
    }
    return GameSpace::from_export(SaveFiles::to_vector(pos));
}

// An unreadable file and an invalid record both come back as an empty map, which callers take to
// mean that there is no usable save.
json read_checked(const std::string& path) {
    const auto record = SlotFile::read_payload(path);
    if (!record) return json::object();
    const std::string problem = SaveRecordRules::record_problem(*record);
    if (!problem.empty()) {
        engine::Log::warning("Save slot " + path + " ignored: field " + problem + " is invalid");
        return json::object();
    }
    return *record;
}

// Keeps a damaged slot file for whoever wants to look at it, out of the way of the slot's own moves.
void set_aside(const std::string& path) {
    const std::string kept = path + SaveFiles::DAMAGED_SUFFIX;
    // If the move fails, the file stays in place and this is logged; the caller goes on in either
    // case.
    if (engine::UserData::rename(path, kept))
        engine::Log::warning("Save slot " + path + " is damaged; kept as " + kept);
    else
        engine::Log::warning("Save slot " + path + " is damaged and could not be moved to " + kept);
}

}  // namespace

json SaveFiles::restart_request() { return {{"restart", true}}; }

// An empty path marks a slot number that does not exist, and both reading and writing test for it.
// Slot 2 gives "saves/slot_2.json", while the autosave has a name of its own.
std::string SaveFiles::slot_path(int slot) {
    if (slot == AUTO_SLOT) return AUTOSAVE_FILE;
    if (slot < 1 || slot > LAST_SLOT) return {};
    char text[64];
    std::snprintf(text, sizeof text, SLOT_FILE_PATTERN, slot);
    return text;
}

bool SaveFiles::valid(const json& record) { return SaveRecordRules::record_problem(record).empty(); }

bool SaveFiles::valid_vector(const json& value) { return SaveRecordRules::valid_vector(value); }

json SaveFiles::vector(const engine::Vec3& v) { return json::array({v.x, v.y, v.z}); }

// Missing or unusable elements stay 0 and those past the third are ignored: [1, "x", 3, 4] becomes
// (1, 0, 3).
engine::Vec3 SaveFiles::to_vector(const json& list) {
    engine::Vec3 v(0.0f);
    if (!list.is_array()) return v;
    for (size_t i = 0; i < 3 && i < list.size(); ++i) {
        const auto number = JsonChecks::finite_number(list[i]);
        // Only values a float can hold are converted; larger ones count as 0 like any other bad element.
        if (number && std::fabs(*number) <= double(std::numeric_limits<float>::max())) v[int(i)] = float(*number);
    }
    return v;
}

// Reading can change the disk: a damaged file is moved aside and reported. If the move succeeded,
// the next read finds no slot file and goes straight to the backup.
json SaveFiles::read_slot(int slot) {
    const std::string path = slot_path(slot);
    if (path.empty()) return json::object();
    const std::string backup = SlotFile::backup_path(path);
    if (engine::UserData::exists(path)) {
        json record = read_checked(path);
        if (!record.empty()) return record;
        // Damaged: read like a missing file, from its backup, and told to the player once.
        set_aside(path);
        json saved = engine::UserData::exists(backup) ? read_checked(backup) : json::object();
        if (!saved.empty()) engine::Log::info("Save slot " + path + " is read from its backup " + backup);
        SlotDamageNotices::report(slot, !saved.empty());
        return saved;
    }
    // A write that stopped after moving the old file aside leaves only the backup.
    if (!engine::UserData::exists(backup)) return json::object();
    json record = read_checked(backup);
    // A good backup without its slot file is just logged, since no record was found damaged; the
    // player is told when the backup cannot be used either.
    if (record.empty()) SlotDamageNotices::report(slot, false);
    else engine::Log::info("Save slot " + path + " is missing; reading its backup");
    return record;
}

// The order matters: check, stamp a copy, check again, put a damaged old file aside, write, and
// then update the state in memory. Each refusal comes before the first change on disk.
SaveError SaveFiles::write_slot(int slot, const json& record) {
    const std::string path = slot_path(slot);
    if (path.empty()) return SaveError::INVALID_DATA;
    std::string problem = SaveRecordRules::record_problem(record);
    if (!problem.empty()) {
        engine::Log::warning("Save slot " + path + " not written: field " + problem + " is invalid");
        return SaveError::INVALID_DATA;
    }

    json stamped = record;
    const auto now = std::chrono::system_clock::now();
    stamped["saved_at"] = saved_at_text(now);
    // The text above is exact to the second; the microseconds decide between saves made within the
    // same second.
    stamped["saved_at_us"] =
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
    // The progress stored is the one in memory now, whatever the given record carried.
    stamped["progress"] = OriginalProgress::snapshot();
    // The stamp replaces the record's progress, which can break the studio's arrival rule: a record
    // that would read back as empty is refused rather than written.
    problem = SaveRecordRules::record_problem(stamped);
    if (!problem.empty()) {
        engine::Log::warning("Save slot " + path + " not written: with the current progress, field " + problem +
                             " is invalid");
        return SaveError::INVALID_DATA;
    }

    // Only a valid save may become the backup; a damaged one is kept aside and the backup stays.
    const bool old_file_valid = !engine::UserData::exists(path) || !read_checked(path).empty();
    if (!old_file_valid) set_aside(path);

    // Text that is not valid UTF-8 gets replacement characters; with the default handler dump()
    // would throw.
    const std::string payload = stamped.dump(-1, ' ', false, json::error_handler_t::replace);
    const SaveError result = SlotFile::write(path, SlotFile::wrap(payload), old_file_valid);
    if (result != SaveError::OK) return result;

    // The flags are cleared after a successful write alone. If it failed they stay set, which
    // keeps load_saved_progress() and the fallback in initialize_studio() from loading an older
    // save over the unsaved progress.
    OriginalProgress::completion_unsaved = false;
    OriginalProgress::timekeeper_unsaved = false;
    remember_checkpoint(stamped);
    return SaveError::OK;
}

// Each slot goes through read_slot(), so a search for the newest save can also move damaged files
// aside and report them.
json SaveFiles::latest_slot() {
    json choice = json::object();
    std::string choice_at;
    double choice_us = 0.0;
    for (const int slot : LATEST_SLOT_ORDER) {
        json record = read_slot(slot);
        if (record.empty()) continue;
        const json& at_value = member_or_empty(record, "saved_at");
        const std::string at = at_value.is_string() ? at_value.get<std::string>() : std::string();
        const double us = JsonChecks::finite_number(member_or_empty(record, "saved_at_us")).value_or(0.0);
        // The text decides first, then the microseconds, and the >= lets the slot read later win a
        // full tie, so the autosave beats the numbered slots. A record without a time counts as
        // the oldest. With equal texts and 700 against 900 microseconds, the 900 wins.
        if (choice.empty() || at > choice_at || (at == choice_at && us >= choice_us)) {
            // The time was copied out above because at_value refers into the record that is moved
            // here.
            choice = std::move(record);
            choice_at = at;
            choice_us = us;
        }
    }
    return choice;
}

std::string SaveFiles::slot_description(const json& record) {
    if (record.empty() || !record.is_object()) return ui("Vacía");
    const json& level = member_or_empty(record, "level");
    if (level == "studio") {
        const json& extracted = member_or_empty(member_or_empty(record, "progress"), "sheep_extracted");
        // The count is not examined by validation: any whole part that fits an int is shown as stored.
        const long long sheep = JsonChecks::whole_number(extracted, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()).value_or(0);
        return ui("Plató") + " - " +
               engine::format_checked(ui("Ovejas extraídas: %d/%d"), sheep, OriginalProgress::TOTAL_SHEEP);
    }
    // A level that is not text or not a known id gives -1, and the slot is then described as
    // empty.
    const int number = level.is_string() ? OriginalProgress::level_number(level.get<std::string>()) : -1;
    if (number < 0) return ui("Vacía");
    const json& index = member_or_empty(member_or_empty(record, "checkpoint"), "index");
    // The stored index counts from 0 and the shown number from 1: index 2 reads "Checkpoint 3". An
    // index of -1, or a missing or unusable one, reads as the start of the level.
    const long long checkpoint = JsonChecks::whole_number(index, -1, SaveRecordRules::MAX_CHECKPOINT_INDEX).value_or(-1);
    std::string text = engine::format_checked(ui("Nivel %02d"), number) + " - ";
    if (checkpoint < 0) return text + ui("Inicio");
    return text + engine::format_checked("Checkpoint %d", checkpoint + 1);
}

// The path is returned if the scene resource can be found, so an empty answer covers both an
// unknown level and a level without a scene. "lvl_03" gives "scenes/levels/Level03".
std::string SaveFiles::scene_for_level(std::string_view level) {
    if (level == "studio") return STUDIO_SCENE;
    const int number = OriginalProgress::level_number(level);
    if (number < 0) return {};
    char path[64];
    std::snprintf(path, sizeof path, LEVEL_SCENE_PATTERN, number);
    return engine::ResourceFS::resolve(path, engine::ResourceKind::Scene) ? std::string(path) : std::string();
}

void SaveFiles::remember_checkpoint(const json& record) {
    // An invalid record leaves the checkpoint remembered before untouched.
    if (!valid(record)) return;
    // A studio record is no place to resume a level, so the level record nested in it is taken; a
    // level's record is taken whole.
    json result = record.at("level") == "studio" ? member_or_empty(record, "resume_checkpoint") : record;
    // The present progress replaces the stored one, so going back to the checkpoint does not undo
    // later gains. An empty result must stay empty, because adding a field would make it look like
    // a checkpoint.
    if (!result.empty()) result["progress"] = OriginalProgress::snapshot();
    resume_checkpoint = std::move(result);
}

namespace {

// Null when there is no root, no child of that name, or a child that does not implement the
// interface.
CheckpointSnapshotSource* snapshot_node(const engine::Node* level_root) {
    if (!level_root) return nullptr;
    return dynamic_cast<CheckpointSnapshotSource*>(level_root->find_child(SNAPSHOT_NODE));
}

}  // namespace

// This takes the last captured record as it is and captures nothing new, unlike
// save_level_completion().
void SaveFiles::remember_level_exit(const engine::Node* level_root) {
    const CheckpointSnapshotSource* node = snapshot_node(level_root);
    if (node && valid(node->snapshot())) remember_checkpoint(node->snapshot());
}

// The completion must already be entered in OriginalProgress when this is called, because new
// sheep are found by comparing it with the newest save. That save is therefore read before the
// autosave is written.
SaveError SaveFiles::save_level_completion(const engine::Node* level_root) {
    const json previous = latest_slot();
    const json& before = member_or_empty(member_or_empty(previous, "progress"), "completed_levels");
    auto was_completed = [&](const std::string& level) {
        const json& done = member_or_empty(before, level.c_str());
        return done.is_boolean() && done.get<bool>();
    };
    int before_count = 0;
    for (int number = 0; number < OriginalProgress::TOTAL_SHEEP; ++number)
        if (was_completed(OriginalProgress::level_id(number))) ++before_count;

    // The list is rebuilt from the newest save: sheep still waiting to arrive are carried over if
    // their level is completed in the present progress, each one once.
    studio_arrivals.clear();
    for (const std::string& level : arrivals_of(previous)) {
        const int number = OriginalProgress::level_number(level);
        if (number >= 0 && number < OriginalProgress::TOTAL_SHEEP && OriginalProgress::is_completed(level) &&
            !contains(studio_arrivals, level))
            studio_arrivals.push_back(level);
    }
    // With "lvl_00" and "lvl_01" in the save and "lvl_02" completed since, 3 is more than 2 and
    // "lvl_02" joins the list. If the present run has no more sheep than the save, no new arrivals
    // are added.
    if (OriginalProgress::extracted_sheep_count() > before_count) {
        for (int number = 0; number < OriginalProgress::TOTAL_SHEEP; ++number) {
            const std::string level = OriginalProgress::level_id(number);
            if (OriginalProgress::is_completed(level) && !was_completed(level) && !contains(studio_arrivals, level))
                studio_arrivals.push_back(level);
        }
    }

    json resume = json::object();
    if (CheckpointSnapshotSource* node = snapshot_node(level_root)) {
        node->capture_checkpoint();
        // If the captured record is invalid, the studio save is still written, with an empty
        // resume checkpoint.
        if (valid(node->snapshot())) {
            resume = node->snapshot();
            resume["progress"] = OriginalProgress::snapshot();
        }
    }

    const json record = {
        {"version", VERSION},
        {"level", "studio"},
        {"checkpoint",
         {{"index", -1}, {"position", vector(studio_spawn_point())}, {"facing", 0.0}, {"camera", json::array({0, 0, 0})}}},
        {"progress", OriginalProgress::snapshot()},
        {"resume_checkpoint", std::move(resume)},
        {"studio_arrivals", studio_arrivals},
    };
    // The arrivals in memory have already changed by now and stay so even when the write fails;
    // the caller gets the error.
    return write_slot(AUTO_SLOT, record);
}

void SaveFiles::acknowledge_studio_arrival(std::string_view level) {
    // The arrival leaves the list in memory first, whatever happens to the file afterwards.
    std::erase(studio_arrivals, level);
    json record = read_slot(AUTO_SLOT);
    std::vector<std::string> arrivals = arrivals_of(record);
    // Without the level in the autosave there is nothing to rewrite, so acknowledging it again
    // causes no further write.
    if (record.empty() || !contains(arrivals, level)) return;
    std::erase(arrivals, level);
    record["studio_arrivals"] = arrivals;
    // The rewrite also gives the autosave new time stamps and the present progress.
    const SaveError result = write_slot(AUTO_SLOT, record);
    if (result != SaveError::OK)
        engine::Log::warning("Could not acknowledge studio sheep arrival: " + std::to_string(error_code(result)));
}

// A handed-over studio record comes first. Without one, the newest save is loaded on the first
// entry, provided that no checkpoint and no unsaved progress is in memory. In the remaining cases
// the memory is kept as it is and an empty record is returned.
json SaveFiles::initialize_studio() {
    json record = json::object();
    bool decide = false;
    if (valid(pending) && pending.at("level") == "studio") {
        record = pending;
        pending = json::object();
        decide = true;
    } else if (!studio_initialized && resume_checkpoint.empty() && !OriginalProgress::completion_unsaved &&
               !OriginalProgress::timekeeper_unsaved) {
        record = latest_slot();
        decide = true;
    }
    if (decide) {
        // Progress must be restored before remember_checkpoint() runs, since that one stamps the
        // present progress into the checkpoint. With no save found, the empty record leaves the
        // progress empty.
        OriginalProgress::restore(member_or_empty(record, "progress"));
        studio_arrivals = arrivals_of(record);
        // Cleared first, because remember_checkpoint() is not called for an empty record and would
        // leave the old value after an invalid one.
        resume_checkpoint = json::object();
        if (!record.empty()) remember_checkpoint(record);
    }
    studio_initialized = true;
    startup_offered = true;
    return record;
}

void SaveFiles::load_saved_progress() {
    if (progress_loaded) return;
    // Set before the test below, so a load skipped because of unsaved progress is not tried again
    // later in the run.
    progress_loaded = true;
    // Progress already made in this run (nothing is yet at start-up) is never loaded over.
    if (OriginalProgress::completion_unsaved || OriginalProgress::timekeeper_unsaved) return;
    const json record = latest_slot();
    OriginalProgress::restore(member_or_empty(record, "progress"));
}

// Null brings back the texts of GameLocalization.
void SaveFiles::set_ui_text_lookup(const UiTextLookup* lookup) { ui_lookup = lookup; }

// OriginalProgress is not touched here and has a reset of its own.
void SaveFiles::reset_for_tests() {
    pending = json::object();
    resume_checkpoint = json::object();
    studio_arrivals.clear();
    startup_offered = false;
    studio_initialized = false;
    progress_loaded = false;
    ui_lookup = nullptr;
    SlotDamageNotices::reset_for_tests();
}

}  // namespace woolbane
