#pragma once
// OriginalCheckpointManager: the level's checkpoints, node "Checkpoints" under the level root. Its
// entries come from data/checkpoints.json (the index in that list is the checkpoint index). Every
// physics step, once the level has been quiet for two seconds (no chase or catch by the flock's
// guard, no respawn), an entry whose triggers hold the wolf moves the wolf's respawn point and
// facing there and commits what was picked up; one whose triggers hold the sheep that is away from
// the pen moves that sheep's respawn point. A joint entry counts only with both in it. An entry with
// disable_earlier switches off every earlier entry's triggers once the wolf takes it.
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"
#include "engine/scene/node.h"
#include "engine/scene/signal.h"
#include "data/game_space.h"

namespace woolbane {

class FlockContract;
class WolfContract;
class WolfLevelFlow;

class OriginalCheckpointManager : public engine::Node {
public:
    static constexpr const char* TYPE_NAME = "OriginalCheckpointManager";
    static constexpr const char* NODE_NAME = "Checkpoints";
    static constexpr const char* PLAYER_NODE = "Player";
    static constexpr double QUIET_SECONDS = 2.0;   // calm needed before a checkpoint is taken

    // A raw box ({min, max} in raw centimetres) as the entry keeps it for its respawn point.
    struct RawBox {
        engine::Vec3 min{0.0f};
        engine::Vec3 max{0.0f};
    };
    struct Entry {
        std::vector<GameSpace::WorldBox> triggers;
        std::optional<RawBox> wolf;    // the first box of `wolf`; none: no checkpoint for the wolf
        std::optional<RawBox> sheep;   // the first box of `sheep`; none: no checkpoint for the sheep
        bool joint = false;
        double yaw = 0.0;              // 4096ths of a turn
        bool disable_earlier = false;
    };
    enum class Destination { WOLF, SHEEP };

    // The entries of records that have passed the level's checkpoint check, in their order.
    static std::vector<Entry> entries_from(const nlohmann::json& records);

    OriginalCheckpointManager();
    const char* type_name() const override { return TYPE_NAME; }

    std::vector<Entry> entries;
    double quiet_time = 0.0;
    int current_index = -1;
    engine::Signal<int> checkpoint_reached;

    // The first entry, in list order, with a box for `destination` whose triggers hold the point
    // (height included); -1 when none does.
    int entry_at(const engine::Vec3& point, Destination destination) const;
    // The box's centre, rounded down to a whole centimetre per axis, in world space and dropped onto
    // the ground under it.
    engine::Vec3 destination_point(const RawBox& box) const;
    // Every entry before `index` loses its triggers (also used by the checkpoint snapshot's restore).
    void disable_before(int index);

protected:
    void on_ready() override;
    void physics_process(double delta) override;

private:
    WolfContract* wolf() const;
    WolfLevelFlow* wolf_flow() const;
    FlockContract* flock() const;
    bool guard_chasing() const;
    bool wolf_busy(const WolfContract& wolf) const;
    engine::Node* outside_sheep() const;
    void take_wolf_entry(int index);

    engine::WeakRef<engine::Node> player_;
    engine::WeakRef<engine::Node> flock_;
};

}  // namespace woolbane
