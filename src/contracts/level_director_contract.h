#pragma once
// LevelDirectorContract: what the level's entry, snapshot and objects use of a level's cinematic
// director ("QuilloLessons", "GrumboLessons", "LevelCinematics"). Found by node name and dynamic_cast.
#include <map>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine { class Node; }

namespace woolbane {

class LevelDirectorContract {
public:
    virtual ~LevelDirectorContract() = default;
    virtual bool intro_finished() const = 0;
    virtual void set_intro_finished(bool finished) = 0;
    // Every movie the director owns, by cine id: the sequence nodes (the level entry finds its intro
    // among them). A director that plays the movies of another owns none.
    virtual std::map<int, engine::Node*> movies() const { return {}; }
    // True while one of the director's movies plays.
    virtual bool has_active_movie() const = 0;
    // False (and nothing starts) while a movie plays, for an unknown id, while the wolf's cinematic
    // lock is on, or when the movie refuses to start.
    virtual bool start_movie(const std::string& cine_id) = 0;
    // The director's part of a checkpoint snapshot.
    virtual nlohmann::json capture_progress() const = 0;
    virtual void restore_progress(const nlohmann::json& record) = 0;
    // Forgets the movie in progress (a checkpoint restore has ended every movie); nothing by default.
    virtual void clear_active_movie() {}
};

}  // namespace woolbane
