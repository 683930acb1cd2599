// ImportedLevelCinematics: reading the level's cinematic files, making the movies, the triggers, the
// starts and the checkpoint progress.
#include "cinematics/imported_level_cinematics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "cinematics/original_level_sequence.h"
#include "cinematics/original_rock_sequence.h"
#include "contracts/rolling_rock_contract.h"
#include "contracts/level_root.h"
#include "contracts/wolf_body.h"
#include "contracts/wolf_companions.h"
#include "contracts/wolf_contract.h"
#include "data/tutorial_progress.h"
#include "engine/core/capped_warnings.h"
#include "engine/core/log.h"
#include "engine/io/data_limits.h"
#include "engine/io/json_access.h"
#include "engine/io/resource_fs.h"

namespace woolbane {

using nlohmann::json;

namespace {

// Accepts integers and floats with no fraction, within the range of int: 3 and 3.0 both give 3,
// while 3.5, "3" and null give none.
std::optional<int> whole_id(const json& value) {
    if (value.is_number_integer()) {
        const int64_t n = value.get<int64_t>();
        if (n >= INT32_MIN && n <= INT32_MAX) return int(n);
        return std::nullopt;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) <= double(INT32_MAX)) return int(d);
    }
    return std::nullopt;
}

// The whole text must be consumed: "12" gives 12, but "12a" stops after two of three characters
// and gives none. std::stol throws on text without a number or on overflow, and the catch turns
// that into none as well.
std::optional<int> id_of_text(const std::string& text) {
    try {
        size_t used = 0;
        const long n = std::stol(text, &used);
        if (used == text.size() && n >= INT32_MIN && n <= INT32_MAX) return int(n);
    } catch (...) {
    }
    return std::nullopt;
}

// A level data file parsed; null when missing or unreadable (the parser has warned).
json read_data(const std::string& path) {
    // The byte limit applies to both the read and the parse. Null fails the callers' is_array and
    // is_object tests, so a missing file takes the same path as one of the wrong shape.
    const auto text = engine::ResourceFS::read_text(path, engine::DataLimits::LEVEL_DATA_BYTES);
    if (!text) return nullptr;
    std::optional<json> parsed = engine::JsonAccess::parse(*text, path, engine::DataLimits::LEVEL_DATA_BYTES);
    return parsed ? std::move(*parsed) : json(nullptr);
}

}  // namespace

ImportedLevelCinematics::ImportedLevelCinematics() : engine::Node(RockMovieDirector::NODE_NAME) {}

// ------------------------------------------------------------------------------------------------
// Entering the level

void ImportedLevelCinematics::on_enter_tree() {
    // Files are read and movies made once, even if the node leaves the tree and enters it again.
    if (built_) return;
    built_ = true;
    engine::Node* root = parent();
    // A directory set before entering the tree wins over the level's own.
    if (auto* level = dynamic_cast<LevelRoot*>(root); level && base_directory.empty())
        base_directory = level->level_directory();
    // Must come before read_files, because make_movies binds each movie to this player.
    if (root) player_ = engine::WeakRef<engine::Node3D>(dynamic_cast<engine::Node3D*>(root->find_child(PLAYER_NODE)));
    read_files();
}

// The two files fail independently: without triggers the movies are still made and can be started
// by id, but without the audit object there are no movies and the stored triggers match nothing.
void ImportedLevelCinematics::read_files() {
    const std::string data = base_directory + "/data/";
    const std::string triggers_path = data + TRIGGERS_FILE;
    const std::string audit_path = data + AUDIT_FILE;
    engine::CappedWarnings warnings(triggers_path);
    const json triggers = read_data(triggers_path);
    if (triggers.is_array()) {
        for (size_t i = 0; i < triggers.size(); ++i) {
            const json& record = triggers[i];
            const std::optional<int> id = record.is_object() && record.contains("cine_id") ? whole_id(record["cine_id"]) : std::nullopt;
            const bool boxes = record.is_object() && record.contains("activation") && record["activation"].is_array();
            if (!id || !boxes) {
                warnings.warn("Bad trigger", [&] {
                    // When both fields are bad, the warning names cine_id.
                    return triggers_path + ": trigger " + std::to_string(i) + ": field \"" + (id ? "activation" : "cine_id") +
                           "\" is missing or malformed (trigger dropped)";
                });
                continue;
            }
            // File order is kept, and it decides which trigger wins where boxes overlap. The id is
            // not checked against the movies here; scan_triggers passes over ids that have none.
            triggers_.push_back({*id, record["activation"]});
        }
    } else {
        engine::Log::warning(triggers_path + ": not a list of triggers; no movie starts by walking in");
    }
    const json audit = read_data(audit_path);
    if (!audit.is_object()) {
        engine::Log::warning(audit_path + ": missing or not an object; the level has no movies");
        return;
    }
    make_movies(audit);
}

void ImportedLevelCinematics::make_movies(const json& audit) {
    const std::string audit_path = base_directory + "/data/" + AUDIT_FILE;
    engine::CappedWarnings warnings(audit_path);
    // Has to be set before the loop below, since is_rock_movie compares it to choose the class of
    // each movie.
    if (audit.contains("level") && audit["level"].is_string()) level_id_ = audit["level"].get<std::string>();
    if (audit.contains("intro_cine_id")) {
        if (const std::optional<int> id = whole_id(audit["intro_cine_id"])) intro_id_ = *id;
        else warnings.warn_line("Bad intro", audit_path + ": field \"intro_cine_id\" is not a whole number (2 used)");
    }
    std::vector<int> tutorial(std::begin(DEFAULT_TUTORIAL_IDS), std::end(DEFAULT_TUTORIAL_IDS));
    if (audit.contains("tutorial_cine_ids")) {
        const json& list = audit["tutorial_cine_ids"];
        std::vector<int> read;
        bool good = list.is_array();
        // One bad entry rejects the whole list, not just itself. An empty list is good and
        // replaces the default ids, so no movie is then held back as a tutorial one.
        for (const json& value : good ? list : json::array()) {
            const std::optional<int> id = whole_id(value);
            if (!id) good = false;
            else read.push_back(*id);
        }
        if (good) tutorial = std::move(read);
        else warnings.warn_line("Bad tutorial ids", audit_path + ": field \"tutorial_cine_ids\" is not a list of whole numbers ([0, 3] used)");
    }
    const json sequences = audit.contains("sequences") && audit["sequences"].is_array() ? audit["sequences"] : json::array();
    for (size_t i = 0; i < sequences.size(); ++i) {
        const json& record = sequences[i];
        const std::optional<int> id = record.is_object() && record.contains("cine_id") ? whole_id(record["cine_id"]) : std::nullopt;
        if (!id) {
            warnings.warn("Bad sequence", [&] {
                return audit_path + ": sequence " + std::to_string(i) + ": field \"cine_id\" is not a whole number (skipped)";
            });
            continue;
        }
        // Tutorial movies are not made here, and for a repeated id the first record wins.
        if (std::find(tutorial.begin(), tutorial.end(), *id) != tutorial.end() || movies_.count(*id)) continue;
        char path[64];
        std::snprintf(path, sizeof path, SEQUENCE_PATTERN, *id);
        const std::string name = "Movie_" + std::to_string(*id);
        // A rock movie is never skipped (the rock variant keeps `allow_skip` off).
        std::unique_ptr<OriginalLevelSequence> made;
        if (is_rock_movie(*id)) made = std::make_unique<OriginalRockSequence>(name);
        else made = std::make_unique<OriginalLevelSequence>(name);
        made->sequence_path = base_directory + path;
        made->allow_skip = !is_rock_movie(*id);
        made->apply_empty_visibility_defaults = true;
        // The tree takes ownership of the movie; the map below keeps only the returned pointer for
        // lookup by id.
        auto* movie = static_cast<OriginalLevelSequence*>(add_child(std::move(made)));
        movie->bind_player(player_.get());
        const int cine_id = *id;
        // The id is captured by value, because the handler runs long after this loop iteration has
        // ended.
        movie->finished.connect([this, cine_id](bool) { movie_finished(cine_id); });
        movies_[cine_id] = movie;
    }
}

// The level is part of the test, so the same id in another level makes an ordinary, skippable
// movie.
bool ImportedLevelCinematics::is_rock_movie(int cine_id) const {
    return level_id_ == ROCK_MOVIE_LEVEL &&
           std::find(std::begin(ROCK_MOVIE_IDS), std::end(ROCK_MOVIE_IDS), cine_id) != std::end(ROCK_MOVIE_IDS);
}

// Null when the player is gone or does not implement the contract; callers must check.
WolfContract* ImportedLevelCinematics::wolf() const { return dynamic_cast<WolfContract*>(player_.get()); }

// ------------------------------------------------------------------------------------------------
// Starting and finishing

bool ImportedLevelCinematics::start_movie(int cine_id) {
    // One movie runs at a time. A wolf with locked controls blocks the start, but a missing wolf
    // does not; scan_triggers is stricter and needs one.
    const auto it = movies_.find(cine_id);
    if (active_ || it == movies_.end()) return false;
    if (WolfContract* w = wolf(); w && w->cinematic_controls_locked()) return false;
    if (!it->second->start_sequence(false)) return false;
    // Set only after the sequence has accepted the start, so a refusal does not leave the director
    // marked as busy.
    active_ = it->second;
    return true;
}

bool ImportedLevelCinematics::start_movie(const std::string& cine_id) {
    const std::optional<int> id = id_of_text(cine_id);
    return id && start_movie(*id);
}

// Unlike start_movie, this does not ask whether the wolf's controls are locked.
bool ImportedLevelCinematics::start_rock_movie(int64_t cine_id, engine::Node& rock) {
    // The id comes from the rock's data: only a rolling-rock movie of this level may be asked for.
    if (active_ || cine_id < INT32_MIN || cine_id > INT32_MAX) return false;
    const auto it = movies_.find(int(cine_id));
    // The cast also refuses ordinary movies: only ids that is_rock_movie accepted were made as
    // OriginalRockSequence.
    auto* movie = it == movies_.end() ? nullptr : dynamic_cast<OriginalRockSequence*>(it->second);
    if (!movie) return false;
    // Bound before the start, so the sequence already has its rock when it begins.
    movie->rock = engine::WeakRef<engine::Node>(&rock);
    // A rock movie plays again each time the rock reaches its trigger.
    if (!movie->start_sequence(true)) return false;
    active_ = movie;
    // Done last, so a refused start leaves this flag of the rock as it was.
    if (auto* rolling = dynamic_cast<RollingRockContract*>(&rock)) rolling->set_box_delivered(false);
    return true;
}

// Connected to every movie made here. Clearing active_ without comparing ids works because only
// one movie runs at a time, and it lets the trigger scan resume.
void ImportedLevelCinematics::movie_finished(int cine_id) {
    active_ = nullptr;
    if (cine_id == intro_id_) intro_finished_ = true;
}

// ------------------------------------------------------------------------------------------------
// Triggers

void ImportedLevelCinematics::process(double delta) {
    // A negative delta counts as zero, so the warm-up time never runs backwards.
    warmup_ += std::max(0.0, delta);
    scan_triggers();
}

// Walk-in starts wait until the warm-up is over, no movie is running, the wolf is neither fading
// nor locked, and its companions are not busy. The position is read once and used for all triggers
// of this pass.
void ImportedLevelCinematics::scan_triggers() {
    engine::Node3D* node = player_.get();
    WolfContract* w = wolf();
    if (warmup_ < WARMUP_SECONDS || active_ || !node || !w) return;
    if (w->fade_remaining() > 0.0f || w->cinematic_controls_locked()) return;
    if (auto* body = dynamic_cast<WolfBody*>(node); body && body->companions().actions_busy()) return;
    const engine::Vec3 at = node->global_position();
    for (const Trigger& trigger : triggers_) {
        const auto it = movies_.find(trigger.cine_id);
        // Skips triggers whose movie was not made, such as a tutorial one, and movies already
        // played; the latter is what makes a walk-in movie play once.
        if (it == movies_.end() || it->second->played()) continue;
        // Being in any one box is enough; a trigger with an empty list never fires.
        const bool inside = std::any_of(trigger.activation.begin(), trigger.activation.end(),
                                        [&](const json& box) { return TutorialProgress::contains(box, at); });
        if (!inside) continue;
        start_movie(trigger.cine_id);
        // At most one start is tried per pass, even if it is refused. With the wolf in two
        // overlapping boxes, the earlier trigger starts its movie; the later one gets its turn
        // after that movie has ended and counts as played, provided the wolf is still inside.
        return;
    }
}

// ------------------------------------------------------------------------------------------------
// Progress

json ImportedLevelCinematics::capture_progress() const {
    json played = json::array();
    for (const auto& [id, movie] : movies_) {
        if (movie->played()) played.push_back(id);
    }
    return {{"played", played}, {"intro_finished", intro_finished_}};
}

// Only adds to what is played: a movie missing from the list keeps its present state, and a listed
// id without a movie is ignored. A malformed record counts as an empty list.
void ImportedLevelCinematics::restore_progress(const json& record) {
    std::vector<int> listed;
    if (record.is_object() && record.contains("played") && record["played"].is_array()) {
        for (const json& value : record["played"]) {
            if (const std::optional<int> id = whole_id(value)) listed.push_back(*id);
        }
    }
    for (const auto& [id, movie] : movies_) {
        // The intro is marked as played whatever the record says, so resuming from a checkpoint
        // does not leave the opening pending.
        if (id == intro_id_ || std::find(listed.begin(), listed.end(), id) != listed.end()) movie->set_played(true);
    }
    // Set regardless of the saved "intro_finished" value, which is not read here. The signal
    // follows last, so its listeners see the restored state.
    intro_finished_ = true;
    progress_restored_.emit();
}

// ------------------------------------------------------------------------------------------------
// The contracts' views of the movies

std::map<int, engine::Node*> ImportedLevelCinematics::movies() const {
    std::map<int, engine::Node*> out;
    for (const auto& [id, movie] : movies_) out[id] = movie;
    return out;
}

OriginalLevelSequence* ImportedLevelCinematics::movie(const std::string& id) const {
    const std::optional<int> n = id_of_text(id);
    // Text that is not a whole number takes the same way out as an unknown id, giving null, which
    // the views below turn into an empty or false answer.
    const auto it = n ? movies_.find(*n) : movies_.end();
    return it == movies_.end() ? nullptr : it->second;
}

std::vector<std::string> ImportedLevelCinematics::movie_ids() const {
    std::vector<std::string> ids;
    for (const auto& [id, movie] : movies_) ids.push_back(std::to_string(id));
    return ids;
}

std::map<std::string, engine::Node*> ImportedLevelCinematics::world_actors(const std::string& id) const {
    std::map<std::string, engine::Node*> out;
    if (OriginalLevelSequence* m = movie(id)) {
        for (const auto& [key, ref] : m->world_actors) {
            // Actors whose node no longer exists are left out, so the result holds no null
            // entries.
            if (engine::Node3D* object = ref.get()) out[key] = object;
        }
    }
    return out;
}

engine::Node3D* ImportedLevelCinematics::movie_actor(const std::string& id, const std::string& key) const {
    OriginalLevelSequence* m = movie(id);
    return m ? m->actor(key) : nullptr;
}

bool ImportedLevelCinematics::movie_playing(const std::string& id) const {
    OriginalLevelSequence* m = movie(id);
    return m && m->playing();
}

// False for an unknown id too, so the answer alone does not tell an unplayed movie from one that
// does not exist.
bool ImportedLevelCinematics::movie_played(const std::string& id) const {
    OriginalLevelSequence* m = movie(id);
    return m && m->played();
}

json ImportedLevelCinematics::movie_tracks(const std::string& id) const {
    json tracks = json::array();
    OriginalLevelSequence* m = movie(id);
    // A movie may have no sequence data; it then gives an empty list, just as an unknown id does.
    if (!m || !m->data()) return tracks;
    for (const SequenceTrack& track : m->data()->tracks) {
        json records = json::array();
        for (const SequenceRecord& record : track.records) {
            json keys = json::array();
            // Only the value of each key is copied out, in the order the record holds them; this
            // is a view for inspection, not a full copy of the sequence.
            for (const SequenceKey& key : record.keys) keys.push_back({{"value", key.value}});
            records.push_back({{"opcode", int(record.opcode)}, {"keys", keys}});
        }
        tracks.push_back({{"selector", track.selector}, {"index", track.index}, {"records", records}});
    }
    return tracks;
}

}  // namespace woolbane
