#pragma once
// SheepContract: what the level root and the guard use of a sheep (OriginalSheep) built from an
// entity record. The sheep node derives from it; they find it with dynamic_cast.
namespace engine { class Node; }

namespace woolbane {

class SheepContract {
public:
    virtual ~SheepContract() = default;
    // Back to the sheep's home or respawn point; connected to the wolf's respawned.
    virtual void reset_to_home() = 0;
    // Who carries the sheep (the wolf while it is lifted), or nullptr.
    virtual engine::Node* carried_by() const = 0;
};

}  // namespace woolbane
