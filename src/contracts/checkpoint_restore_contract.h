#pragma once
// CheckpointRestoreContract: what the level's objects ask of the checkpoint save (the level root's
// child "CheckpointSave"): whether it is restoring a checkpoint right now, so that a respawn heard
// meanwhile only stops what moves and leaves the rest to the restore. The save node derives from it;
// callers find it with dynamic_cast.
namespace woolbane {

class CheckpointRestoreContract {
public:
    static constexpr const char* NODE_NAME = "CheckpointSave";
    virtual ~CheckpointRestoreContract() = default;
    virtual bool restoring() const = 0;
};

}  // namespace woolbane
