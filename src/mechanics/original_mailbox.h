#pragma once
// OriginalMailbox: a mailbox that holds back some of the level's items. They stay hidden and out of
// reach until the wolf strikes the mailbox ("Solicitar envio"): the mailbox plays its letter clip, an
// optional fixed camera shows the drop, and a delivery box falls at the place of every item the wolf
// does not own yet. A mailbox tied to a pushable rock marks the rock's box as delivered, and its boxes
// land sealed. A checkpoint commits an opened mailbox; a respawn before that takes the delivery back
// (the boxes go, the items are stored and hidden again), so it can be ordered again.
//
// A record's placed boxes beyond its items are ignored with a warning; a box of the shared definition
// saves the index of its item, which is what brings it back; a drop camera whose earlier camera has
// gone hands the view to the wolf's own.
//
// States: closed (opened false) -> opened (the delivery, at the end of the strike) -> committed
// (commit); opened -> closed (rollback). A snapshot restore writes opened and committed itself.
//
// [SECTION] entering      on_enter_tree, read_placed_boxes, snap_to_ground, build_collision
// [SECTION] the wolf      can_interact, interact, delivery_wait_seconds
// [SECTION] delivery      deliver, make_box, camera release
// [SECTION] checkpoints   commit, rollback, restore_containers, containers
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "contracts/mailbox_contract.h"
#include "contracts/mailbox_checkpoint.h"
#include "contracts/world_interactable_contract.h"
#include "engine/render/camera.h"
#include "engine/scene/node3d.h"
#include "engine/scene/signal.h"
#include "mechanics/mailbox_container.h"
#include "mechanics/prop_sound_table.h"

namespace woolbane {

class OriginalCinematicActor;
class OriginalDeliveryBox;

class OriginalMailbox : public engine::Node3D,
                        public MailboxContract,
                        public MailboxCheckpoint,
                        public WorldInteractableContract {
public:
    static constexpr const char* TYPE_NAME = "OriginalMailbox";
    static constexpr const char* STAND_CLIP = "stand1";
    static constexpr const char* LETTER_CLIP = "letter1";
    static constexpr const char* WOLF_HIT_CLIP = "mailbox_hit";
    static constexpr const char* WOLF_END_CLIP = "mailbox_end";
    static constexpr const char* WOLF_WAIT_CLIP = "idle";
    static constexpr const char* MODEL_NAME = "Model";
    static constexpr const char* CAMERA_NAME = "DeliveryCamera";
    static constexpr const char* BOX_NAME_PATTERN = "DeliveryBox_%d";
    static constexpr const char* REMOVED_BOX_NAME = "RemovedDeliveryBox";
    static constexpr const char* PLAYER_NODE = "Player";
    static constexpr int DELIVERY_SOUND = 251;
    static constexpr float DELIVERY_PITCH = 0.75f;
    static constexpr float SOUND_MAX_DISTANCE = 40.0f;
    static constexpr double FRESH_CUE_TIME = -0.001;
    // The ground snap, against every layer.
    static constexpr float SNAP_ABOVE = 3.0f;
    static constexpr float SNAP_BELOW = 10.0f;
    // A box of the record whose flags have this bit is not the mailbox's.
    static constexpr int IGNORED_BOX_FLAG = 1;
    // Who may strike it: within 0.6 m of a box widened by 0.3 m, at most a wolf's height below it.
    static constexpr float SIDE_MARGIN = 0.3f;
    static constexpr float REACH = 0.6f;
    static constexpr float WOLF_HEIGHT = 1.7f;
    static constexpr float MIN_APPROACH = 0.01f;   // closer than this, the wolf's facing does not matter
    // The wait after the strike: the record's "0x34" (ms) less 0.31 s, at least as long as the highest
    // item's box takes to fall at 8 m/s plus 1.5 s.
    static constexpr const char* WAIT_PROP = "0x34";
    static constexpr float WAIT_OFFSET = 0.31f;
    static constexpr float BOX_FALL_SPEED = 8.0f;
    static constexpr float FALL_ALLOWANCE = 1.5f;
    static constexpr float WAIT_RAY = 100.0f;
    static constexpr uint32_t WORLD_LAYER = 1;

    OriginalMailbox();
    const char* type_name() const override { return TYPE_NAME; }

    // --- set by the creator before it enters the level ---
    nlohmann::json definition = nlohmann::json::object();       // the mailbox record
    nlohmann::json box_definition = nlohmann::json::object();   // the shared delivery box record
    PropSoundTable::Table sounds;
    std::vector<engine::WeakRef<engine::Node>> items;           // the GameItems it delivers, in order
    // The data file the record comes from, for warnings ("" when not from a file).
    std::string source;

    // --- state ---
    std::vector<engine::Vec3> spawn_positions;
    std::vector<engine::WeakRef<engine::Node>> boxes;   // a box that removed itself reads empty
    bool opened = false;
    bool committed = false;
    double animation_time = 0.0;
    double previous_time = FRESH_CUE_TIME;
    engine::Signal<> delivered;

    // The live boxes, in the order made.
    std::vector<OriginalDeliveryBox*> live_boxes() const;
    engine::Camera* delivery_camera() const { return camera_.get(); }
    OriginalCinematicActor* model() const;
    // The collision boxes (lower, upper) in the mailbox's own frame.
    const std::vector<std::pair<engine::Vec3, engine::Vec3>>& collision_boxes() const { return collision_boxes_; }
    std::optional<int64_t> rock_resource() const;
    // The placed box records that belong to items (extra entries are left out, with a warning).
    const std::vector<nlohmann::json>& placed_boxes() const { return placed_boxes_; }

    // --- the wolf ---
    bool can_interact(WolfBody& wolf) override;
    bool interact(WolfBody& wolf) override;
    Kind kind() const override { return Kind::MAILBOX; }
    bool has_pending_delivery(WolfBody& wolf) const;
    float delivery_wait_seconds() const;
    // The delivery itself (the end of the strike); `wolf` decides which items it already owns.
    void deliver(WolfBody* wolf);
    void release_camera();

    // --- checkpoints and snapshots ---
    void commit() override;
    void rollback() override;
    void restore_containers(const std::vector<MailboxContainer>& records);
    // The saved form of every live box.
    std::vector<MailboxContainer> containers() const;
    engine::Node3D* visual() const override;
    // --- MailboxCheckpoint ---
    std::optional<int64_t> definition_resource() const override;
    bool mailbox_opened() const override { return opened; }
    bool mailbox_committed() const override { return committed; }
    nlohmann::json saved_containers() const override;
    void restore_saved_state(bool was_opened, bool was_committed, const nlohmann::json& records) override;

protected:
    void on_enter_tree() override;
    void process(double delta) override;

private:
    engine::Node* wolf_node() const;
    void read_placed_boxes();
    void snap_to_ground();
    void build_collision();
    void loop_stand();
    void set_rock_delivered(bool delivered_state);
    OriginalDeliveryBox* make_box(size_t item, const nlohmann::json& box_record, std::optional<int64_t> resource,
                                  bool held, const engine::Vec3& at);
    void remove_boxes();
    void play_sound(int id, float pitch);

    std::vector<std::pair<engine::Vec3, engine::Vec3>> collision_boxes_;
    std::vector<nlohmann::json> placed_boxes_;
    engine::WeakRef<engine::Node> model_;
    engine::WeakRef<engine::Camera> camera_;
    engine::WeakRef<engine::Camera> previous_camera_;
    bool entered_ = false;
};

}  // namespace woolbane
