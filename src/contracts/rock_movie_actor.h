#pragma once
// RockMovieActor: what a rolling-rock movie does with the level objects it carries (the rock, the
// delivery boxes its mailbox dropped, seesaw boards): each holds still and stops its own motion while
// its movie flag is set, and is let go when the movie ends. The objects implement it beside their
// node base; the movie finds it with dynamic_cast on its world actors.
namespace woolbane {

class RockMovieActor {
public:
    virtual ~RockMovieActor() = default;
    // The object's `movie_active`.
    virtual bool movie_driven() const = 0;
    virtual void set_movie_driven(bool driven) = 0;
    // The movie that carried it has ended (its flag is clear again): a delivery box begins to fall.
    virtual void rock_movie_released() {}
};

}  // namespace woolbane
