#pragma once
// LevelMovie: what a level object uses of one of a director's movies (the nodes of
// LevelDirectorContract::movies()): the event raised when it has ended, with whether it was skipped.
// The sequence node derives from it; callers find it with dynamic_cast.
#include "engine/scene/signal.h"

namespace woolbane {

class LevelMovie {
public:
    virtual ~LevelMovie() = default;
    virtual engine::Signal<bool>& movie_finished() = 0;
    // What a checkpoint restore does to a director's movies: a playing one is ended as skipped, and
    // every one counts as played. Not offered: never playing, nothing to mark.
    virtual bool is_playing() const { return false; }
    virtual void end_as_skipped() {}
    virtual void mark_played() {}
};

}  // namespace woolbane
