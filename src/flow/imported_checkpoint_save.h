#pragma once
// ImportedCheckpointSave ("CheckpointSave"): the snapshot of an imported level. It keeps `snapshot`, a
// level save record of the level as it stood when the wolf last took a checkpoint, and applies a
// record handed over in SaveFiles::pending when the level starts. The level builder makes it after
// the wolf and "Checkpoints"; its start-up work (initialize) runs at the end of that frame, when
// every object of the build is in place.
//
// What it keeps: the wolf's kept inventory and checkpoint, the world lists (items, sheep, mailboxes,
// breakable rocks, pushable rocks, weighted platforms, falling gates, rafts, mobile platforms), the
// records of the "checkpoint_controllers" by node name, and the directors' lessons. Each kind of level
// object is reached through its own small checkpoint contract.
//
// [SECTION] lifecycle   on_ready, initialize, queue_capture
// [SECTION] capture     capture_checkpoint, capture_world, capture_lessons
// [SECTION] restore     restore_checkpoint and its steps, in the order they run
#include <string>

#include <nlohmann/json.hpp>

#include "contracts/checkpoint_restore_contract.h"
#include "engine/scene/node.h"
#include "save/checkpoint_snapshot_source.h"

namespace woolbane {

class InventoryContract;
class LevelDirectorContract;
class OriginalCheckpointManager;
class WolfBody;

class ImportedCheckpointSave : public engine::Node, public CheckpointSnapshotSource, public CheckpointRestoreContract {
public:
    static constexpr const char* TYPE_NAME = "ImportedCheckpointSave";
    static constexpr const char* DEFAULT_LEVEL_ID = "lvl_01";
    static constexpr int RECORD_VERSION = 1;
    static constexpr const char* QUILLO_NODE = "QuilloLessons";
    static constexpr const char* CINEMATICS_NODE = "LevelCinematics";
    static constexpr const char* PLAYER_NODE = "Player";
    // A skipped movie may start the next one of its chain: skipping stops after this many rounds.
    static constexpr int MOVIE_SKIP_ROUNDS = 16;

    ImportedCheckpointSave();
    const char* type_name() const override { return TYPE_NAME; }

    std::string level_id = DEFAULT_LEVEL_ID;

    // --- CheckpointSnapshotSource ---
    const nlohmann::json& snapshot() const override { return snapshot_; }
    void capture_checkpoint() override;

    // --- CheckpointRestoreContract ---
    bool restoring() const override { return restoring_; }

    // False, and nothing changes, for an invalid record or one of another level.
    bool restore_checkpoint(const nlohmann::json& record);
    // The start-of-level hand-over of SaveFiles::pending, then the start snapshot.
    void initialize();

protected:
    void on_ready() override;

private:
    void queue_capture();
    nlohmann::json capture_inventory() const;
    nlohmann::json capture_world() const;
    nlohmann::json capture_lessons() const;

    void restore_directors_before(const nlohmann::json& lessons);
    void restore_wolf(const nlohmann::json& checkpoint, int index);
    void restore_world(const nlohmann::json& world);
    void restore_inventory(const nlohmann::json& inventory);
    void restore_bands(const nlohmann::json& items);
    void restore_pig_lessons(const nlohmann::json& lessons);
    void restore_time_keepers();
    void restore_controllers(const nlohmann::json& controllers);

    WolfBody* wolf() const;
    InventoryContract* inventory() const;
    OriginalCheckpointManager* checkpoints() const;
    LevelDirectorContract* director(const char* node_name) const;

    nlohmann::json snapshot_ = nlohmann::json::object();
    engine::WeakRef<engine::Node> level_;
    bool restoring_ = false;
    bool capture_queued_ = false;
};

}  // namespace woolbane
