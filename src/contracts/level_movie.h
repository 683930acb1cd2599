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
};

}  // namespace woolbane
