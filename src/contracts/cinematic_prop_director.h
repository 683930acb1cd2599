#pragma once
// CinematicPropDirector: what the collision that follows cinematic props needs of a level's cinematic
// director: its movies, the level objects and own actors each movie binds by actor key ("%d:%d", a
// track's selector and index), whether a movie plays or has played, its tracks, and the event raised
// once the director has restored its progress from a checkpoint. The director node implements it
// beside its engine::Node base; it is probed with dynamic_cast.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/signal.h"

namespace engine {
class Node;
class Node3D;
}

namespace woolbane {

class CinematicPropDirector {
public:
    virtual ~CinematicPropDirector() = default;

    // Movie ids, in a stable order.
    virtual std::vector<std::string> movie_ids() const = 0;
    // The level objects the movie's keys stand for.
    virtual std::map<std::string, engine::Node*> world_actors(const std::string& movie) const = 0;
    // The movie's own actor for a key (the one that moves while it plays), or nullptr.
    virtual engine::Node3D* movie_actor(const std::string& movie, const std::string& key) const = 0;
    virtual bool movie_playing(const std::string& movie) const = 0;
    virtual bool movie_played(const std::string& movie) const = 0;
    // The movie sequence's tracks: [{selector, index, records: [{opcode, keys: [{value}]}]}].
    virtual nlohmann::json movie_tracks(const std::string& movie) const = 0;
    virtual engine::Signal<>& progress_restored() = 0;
};

}  // namespace woolbane
