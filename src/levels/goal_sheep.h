#pragma once
// GoalSheep: what the level flow (goals, checkpoints, the completion) reads and does of a sheep,
// beyond SheepContract. The sheep node derives from it; they find it with dynamic_cast on the
// members of "sheep_targets" and on the flock's sheep that is away from the pen.
#include <functional>
#include <optional>

#include "engine/core/math.h"

namespace woolbane {

class GoalSheep {
public:
    virtual ~GoalSheep() = default;
    // Lost (fallen, blasted, crushed) and waiting for the level's reset.
    virtual bool dead() const = 0;
    // Where the sheep counts for a goal or a checkpoint: its carrier's position while it is carried,
    // else its own.
    virtual engine::Vec3 goal_position() const = 0;
    // Where the next reset puts it instead of its home (a sheep checkpoint).
    virtual void set_respawn_position(std::optional<engine::Vec3> position) = 0;
    // Silences its voice.
    virtual void stop_voice() = 0;
    // Starts the carrier's put-down towards a probed spot and calls `done` when it ends; false (and
    // `done` never called) when it cannot be put down now.
    virtual bool put_down_at_goal(std::function<void()> done) = 0;
};

}  // namespace woolbane
