#pragma once
// WolfMovieContract: what a movie, the camera catalogue's return transition and the level entry do to
// the wolf beyond WolfContract: hold it still, reach its item wheel and its follow camera, and set
// its restart fade. The wolf (TovikController) derives from it; movies find it with dynamic_cast on
// the node they are bound to, and their tests give a small stand-in.
namespace engine {
class Camera;
class Node;
}  // namespace engine

namespace woolbane {

class WolfMovieContract {
public:
    virtual ~WolfMovieContract() = default;

    // Velocity zeroed, the looping movement sound and the sneak sound stopped, the run dust cleared.
    virtual void hold_still_for_movie() = 0;
    // The item wheel whose visibility a movie saves and restores; nullptr when the wolf has none.
    virtual engine::Node* item_wheel() const = 0;
    // The wolf's follow camera; nullptr when its scene has none.
    virtual engine::Camera* follow_camera() const = 0;
    // The restart fade: the iris on or off, the veil's amount (0 clear, 1 black) and the seconds of
    // fade-in still to run, which the wolf counts down and shows.
    virtual void set_restart_fade(bool iris, float amount, float remaining_seconds) = 0;
};

}  // namespace woolbane
