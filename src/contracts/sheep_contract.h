#pragma once
// SheepContract: what the level root, the level flow and the guard use of a sheep (OriginalSheep)
// built from an entity record. The sheep node derives from it; they find it with dynamic_cast on the
// members of "sheep_targets" or of the flock.
#include <optional>
#include <string>

#include "engine/core/math.h"

namespace engine { class Node; }

namespace woolbane {

class SheepContract {
public:
    virtual ~SheepContract() = default;
    // Back to the sheep's home or respawn point; connected to the wolf's respawned.
    virtual void reset_to_home() = 0;
    // Who carries the sheep (the wolf while it is lifted), or nullptr.
    virtual engine::Node* carried_by() const = 0;
    // Lost (fallen, blasted, crushed) and waiting for the level's reset.
    virtual bool dead() const = 0;
    // Where the sheep counts for a goal or a checkpoint: its carrier's position while it is carried,
    // else its own.
    virtual engine::Vec3 goal_position() const = 0;
    // Where the respawn reset puts it instead of its home (a sheep checkpoint); none: its home.
    virtual void set_respawn_position(std::optional<engine::Vec3> position) = 0;
    // Silences its voice (the level completion).
    virtual void stop_voice() = 0;
    // Lost for `cause` ("fall", "blast", ...) until the level's reset; a sheep that cannot be lost
    // ignores it.
    virtual void lose(const std::string& cause) {}
    // Asleep or falling asleep: it follows no lure.
    virtual bool sleepy_now() const { return false; }
    // Held in its pen by its flock while another pen sheep is away: it cannot be lured.
    virtual bool restricted_by_flock() const { return false; }
    // Anchored to a moving support (a raft, an ice block) that carries it by `radius` metres of slack;
    // the sheep asks the support's is_rider on each of its steps. A sheep that cannot ride ignores it.
    virtual void set_moving_anchor(engine::Node& support, float radius) {}
};

}  // namespace woolbane
