#pragma once
// What the save service needs of a level's "CheckpointSave" child: the node that captures the
// scene's state as a save record. Level, tutorial and studio snapshot nodes implement it next to
// their engine::Node base; the save service finds them by name and probes with dynamic_cast.
#include <nlohmann/json_fwd.hpp>

namespace woolbane {

class CheckpointSnapshotSource {
public:
    virtual ~CheckpointSnapshotSource() = default;
    // The last captured record, or an empty map before any capture.
    virtual const nlohmann::json& snapshot() const = 0;
    // Captures the present state of the scene into snapshot().
    virtual void capture_checkpoint() = 0;
};

}  // namespace woolbane
