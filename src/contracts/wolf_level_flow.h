#pragma once
// WolfLevelFlow: what the level's checkpoints and completion do to the wolf beyond WolfContract: move
// its checkpoint, drop a point onto the ground under it and commit what it picked up (the entry sets
// its restart fade through WolfMovieContract). The wolf node (TovikController) derives from it; they
// find it with dynamic_cast on the level root's "Player".
#include "engine/core/math.h"

namespace woolbane {

class WolfLevelFlow {
public:
    virtual ~WolfLevelFlow() = default;

    // Where the next respawn puts the wolf, which way it then faces (skeleton yaw) and the camera
    // pivot's rotation there.
    virtual void set_checkpoint(const engine::Vec3& position, float facing, const engine::Vec3& camera_rotation) = 0;
    // The camera pivot's rotation now (Euler angles), for the first checkpoint.
    virtual engine::Vec3 camera_pivot_rotation() const = 0;
    // The point dropped onto the ground below it (unchanged when nothing is below).
    virtual engine::Vec3 respawn_ground_position(const engine::Vec3& point) const = 0;
    // The inventory keeps the records picked up since the last checkpoint for good.
    virtual void commit_inventory_at_checkpoint() = 0;
    // The checkpoint as set_checkpoint left it (the level snapshot keeps it); the wolf's place and
    // facing now while none was set.
    virtual engine::Vec3 saved_checkpoint_position() const { return engine::Vec3(0.0f); }
    virtual float saved_checkpoint_facing() const { return 0.0f; }
    virtual engine::Vec3 saved_checkpoint_camera() const { return engine::Vec3(0.0f); }
};

}  // namespace woolbane
