#pragma once
// CheckpointController: a level object with state of its own that the level snapshot keeps (a direct
// child of the level root in the group "checkpoint_controllers"). Its record is a map of plain values
// stored under its node name; a restore must accept a record that lacks keys, and one whose values
// are of the wrong kind is treated as missing, never applied in part. Found with dynamic_cast.
#include <nlohmann/json_fwd.hpp>

namespace woolbane {

class CheckpointController {
public:
    static constexpr const char* CONTROLLER_GROUP = "checkpoint_controllers";
    virtual ~CheckpointController() = default;
    virtual nlohmann::json capture_world_state() const = 0;
    virtual void restore_world_state(const nlohmann::json& record) = 0;
    // Restored after every other controller (the defusable mines: what re-deploys them goes first).
    virtual bool restores_last() const { return false; }
};

}  // namespace woolbane
