#pragma once
// GuardSheepRecovery: the guard's fetching of stray sheep back to the pen, which takes over the
// guard's physics step while it runs. The guard holds one when its rules switch it on and calls it
// at these points of its step and frame; until then the guard has none.
namespace woolbane {

class GuardSheepRecovery {
public:
    virtual ~GuardSheepRecovery() = default;
    // A recovery is under way (it then holds the guard's step).
    virtual bool active() const = 0;
    // Its own step, first in the guard's; true when it moved the guard itself this step.
    virtual bool step(double delta) = 0;
    // Watching the flock while the guard stands guard; true when it began a recovery.
    virtual bool observe() = 0;
    // Factor on the guard's clip time while it is active.
    virtual double clip_speed() const = 0;
    // Puts a carried sheep onto the guard's joints after the pose.
    virtual void place_carried() = 0;
    // Back to nothing on the wolf's respawn.
    virtual void reset() = 0;
};

}  // namespace woolbane
