#pragma once
// ImportedLevelCinematics ("LevelCinematics"): the director of an imported level's movies. On entering
// the level it reads "cinematic_triggers.json" and "import_audit.json" from the level's data folder and
// makes one level movie per cinematic of the audit (the tutorial's ids skipped), each from
// "<level>/cinematics/sequence_<id>.json". Every frame, once the level has settled, the first trigger
// (in file order) of a movie not yet played whose boxes hold the wolf starts that movie. It remembers
// which movies were played for the checkpoints, and answers the level entry, the flute encounter and
// the props' collision through their contracts.
// The rolling-rock movies of level 03 (ids 1 and 4) are rock movies, started only by their rock and
// replayed each time it reaches its trigger; a rock asking for any other movie is refused.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "contracts/cinematic_prop_director.h"
#include "contracts/level_director_contract.h"
#include "contracts/rock_movie_director.h"
#include "engine/scene/node3d.h"
#include "engine/scene/signal.h"

namespace woolbane {

class OriginalLevelSequence;
class WolfContract;

class ImportedLevelCinematics : public engine::Node,
                                public LevelDirectorContract,
                                public CinematicPropDirector,
                                public RockMovieDirector {
public:
    static constexpr const char* TYPE_NAME = "ImportedLevelCinematics";
    static constexpr const char* PLAYER_NODE = "Player";
    static constexpr const char* TRIGGERS_FILE = "cinematic_triggers.json";
    static constexpr const char* AUDIT_FILE = "import_audit.json";
    static constexpr const char* SEQUENCE_PATTERN = "/cinematics/sequence_%d.json";
    static constexpr int DEFAULT_INTRO_ID = 2;
    static constexpr int DEFAULT_TUTORIAL_IDS[] = {0, 3};
    // The level settles this long before a trigger may start a movie.
    static constexpr double WARMUP_SECONDS = 0.25;
    static constexpr const char* ROCK_MOVIE_LEVEL = "lvl_03";
    static constexpr int ROCK_MOVIE_IDS[] = {1, 4};

    // A trigger: the movie it starts and its raw boxes ({min, max}).
    struct Trigger {
        int cine_id = 0;
        nlohmann::json activation = nlohmann::json::array();
    };

    ImportedLevelCinematics();
    const char* type_name() const override { return TYPE_NAME; }

    // The level's asset folder ("assets/levels/lvl_03"); taken from the level root when left empty.
    std::string base_directory;

    // --- the director ---
    const std::map<int, OriginalLevelSequence*>& level_movies() const { return movies_; }
    OriginalLevelSequence* active_movie() const { return active_; }
    const std::vector<Trigger>& triggers() const { return triggers_; }
    int intro_id() const { return intro_id_; }
    double warmup() const { return warmup_; }
    bool start_movie(int cine_id);
    // The audit names a rolling-rock movie for this id (ids 1 and 4 of level 03).
    bool is_rock_movie(int cine_id) const;

    // --- LevelDirectorContract ---
    bool intro_finished() const override { return intro_finished_; }
    void set_intro_finished(bool finished) override { intro_finished_ = intro_finished_ || finished; }
    std::map<int, engine::Node*> movies() const override;
    bool has_active_movie() const override { return active_ != nullptr; }
    bool start_movie(const std::string& cine_id) override;
    // {"played": [ids in the order of the movies], "intro_finished": bool}.
    nlohmann::json capture_progress() const override;
    // Marks played every movie listed in "played" (a missing list is empty) and the intro, sets
    // `intro_finished`, then emits `progress_restored`.
    void restore_progress(const nlohmann::json& record) override;

    // --- RockMovieDirector ---
    bool start_rock_movie(int64_t cine_id, engine::Node& rock) override;

    // --- CinematicPropDirector (movies by the text of their id) ---
    std::vector<std::string> movie_ids() const override;
    std::map<std::string, engine::Node*> world_actors(const std::string& movie) const override;
    engine::Node3D* movie_actor(const std::string& movie, const std::string& key) const override;
    bool movie_playing(const std::string& movie) const override;
    bool movie_played(const std::string& movie) const override;
    nlohmann::json movie_tracks(const std::string& movie) const override;
    engine::Signal<>& progress_restored() override { return progress_restored_; }

protected:
    void on_enter_tree() override;
    void process(double delta) override;

private:
    void read_files();
    void make_movies(const nlohmann::json& audit);
    void scan_triggers();
    void movie_finished(int cine_id);
    OriginalLevelSequence* movie(const std::string& id) const;
    WolfContract* wolf() const;

    bool built_ = false;
    std::string level_id_;
    std::map<int, OriginalLevelSequence*> movies_;
    std::vector<Trigger> triggers_;
    OriginalLevelSequence* active_ = nullptr;
    engine::WeakRef<engine::Node3D> player_;
    bool intro_finished_ = false;
    double warmup_ = 0.0;
    int intro_id_ = DEFAULT_INTRO_ID;
    engine::Signal<> progress_restored_;
};

}  // namespace woolbane
