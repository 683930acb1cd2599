#pragma once
// SheepContract: what the level root uses of a sheep (OriginalSheep) it built from an entity record.
// The sheep node derives from it; the level root finds it with dynamic_cast.
namespace woolbane {

class SheepContract {
public:
    virtual ~SheepContract() = default;
    // Back to the sheep's home or respawn point; connected to the wolf's respawned.
    virtual void reset_to_home() = 0;
};

}  // namespace woolbane
