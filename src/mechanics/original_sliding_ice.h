#pragma once
// OriginalSlidingIce: a block of ice (entity class 79) that the wolf pushes with the action key. It
// slides at 8 m/s along one world axis, keeps to the line it started on and inside its zones,
// rebounds once from an obstacle or from the edge of its zones and slides back a short way, coming to
// rest exactly on a pressure button when one lies just behind it on its line. It carries what stands
// on it, presses plates and keeps its place across checkpoints.
//
// States: at rest (speed 0) -> push -> sliding (speed 8) -> wall or zone edge -> rebounding
// (decelerating over the rebound distance, `bounced`) -> at rest. A second obstacle during the
// rebound stops it at once. The wolf's respawn sends it home.
//
// [SECTION] set-up        the record, the body, the model and sounds, home
// [SECTION] the push      can_interact, interact, start_slide, the rail and the zones
// [SECTION] riders        who stands on it, their floor layers and anchors
// [SECTION] physics step  the slide, the rebound and its alignment with buttons
// [SECTION] checkpoints   reset_cube, capture_world_state, restore_world_state
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "contracts/blast_target.h"
#include "contracts/checkpoint_controller.h"
#include "contracts/ice_cube.h"
#include "contracts/sheep_moving_support.h"
#include "contracts/world_interactable_contract.h"
#include "data/game_space.h"
#include "engine/physics/character_body.h"

namespace engine { class AudioPlayer3D; }

namespace woolbane {

class OriginalSlidingIce : public engine::CharacterBody,
                           public WorldInteractableContract,
                           public SheepMovingSupport,
                           public IceCube,
                           public BlastTarget,
                           public CheckpointController {
public:
    static constexpr const char* TYPE_NAME = "OriginalSlidingIce";
    static constexpr const char* CHECKPOINT_GROUP = "checkpoint_controllers";
    static constexpr const char* BUTTONS_GROUP = "pressure_buttons";
    static constexpr const char* SHEEP_GROUP = "sheep_targets";
    static constexpr const char* ITEMS_GROUP = "game_items";
    static constexpr uint32_t WORLD_LAYER = 1;
    static constexpr uint32_t CAMERA_LAYER = 2;
    static constexpr int PHYSICS_PRIORITY = -20;
    static constexpr float FLOOR_SNAP = 0.12f;
    // --- clips and sounds ---
    static constexpr const char* RESTING_CLIP = "stand2";
    static constexpr const char* PUSH_START = "ice_push_start";
    static constexpr const char* PUSH_END = "ice_push_end";
    static constexpr const char* SLIDE_SOUND = "124";
    static constexpr const char* KNOCK_SOUND = "127";
    static constexpr float SOUND_RANGE = 50.0f;
    static constexpr float SOUND_REFERENCE = 2.0f;
    // --- the slide ---
    static constexpr float SLIDE_SPEED = 8.0f;
    static constexpr float REBOUND_DECELERATION = 8.0f;
    static constexpr float DEFAULT_REBOUND_DISTANCE = 0.54f;
    static constexpr float MIN_REBOUND_DISTANCE = 0.2f, MAX_REBOUND_DISTANCE = 1.5f;
    static constexpr float BUTTON_ALIGNMENT_DISTANCE = 1.25f;
    static constexpr float BUTTON_MIN_ALONG = 0.36f;
    static constexpr float BUTTON_MAX_LATERAL = 0.4f;
    static constexpr float BUTTON_MAX_HEIGHT = 0.5f;
    static constexpr float REBOUND_END = 0.001f;
    static constexpr float FALL_RATE = 40.0f, MIN_FALL = 2.0f, MAX_FALL = 15.0f;
    // --- the push ---
    static constexpr float PUSH_MIN_HEIGHT = -0.6f, PUSH_MAX_HEIGHT = 1.0f;
    static constexpr float PUSH_REACH = 2.2f;
    // --- riders ---
    static constexpr float RIDER_MARGIN = 0.15f;
    static constexpr float RIDER_HEIGHT = 0.22f;
    static constexpr float SHEEP_ANCHOR_RADIUS = 0.2f;
    // --- home ---
    static constexpr float HOME_RAY_ABOVE = 0.5f, HOME_RAY_BELOW = 3.0f, HOME_CLEARANCE = 0.005f;
    static constexpr double MAX_SAVED_COORDINATE = 10000.0;

    OriginalSlidingIce();
    ~OriginalSlidingIce() override;
    const char* type_name() const override { return TYPE_NAME; }

    // "definition" (the ice record of snow.json) and "sounds" (sound id -> file).
    void apply_settings(const nlohmann::json& settings) override;

    // [SECTION] the push
    bool can_interact(WolfBody& wolf) override;
    bool interact(WolfBody& wolf) override;
    // Starts a slide along one of the four unit axes ±x, ±z that the block allows; false otherwise.
    bool start_slide(const engine::Vec3& axis);
    bool allows_direction(const engine::Vec3& axis) const;
    // Exactly one of the two push axes is allowed: the block moves along it only and keeps its height.
    bool fixed_rail() const { return push_x != push_z; }
    engine::Vec3 rail_position(const engine::Vec3& point) const;
    bool allowed(const engine::Vec3& point) const;
    // The block's box placed at `point`.
    GameSpace::WorldBox box_at(const engine::Vec3& point) const;

    // [SECTION] riders
    std::vector<engine::Node*> riders() const;
    bool is_rider(const engine::Node& actor) const override;
    // The riders' bookkeeping of a step without moving (a river that moves the block itself runs it).
    void step_riders() { update_riders(riders()); }

    float bottom() const override { return global_position().y + box.lower.y; }
    // A blast leaves the block as it is.
    void on_blast(const engine::Vec3& origin) override {}

    // [SECTION] checkpoints
    void remember_home();
    void reset_cube();
    nlohmann::json capture_world_state() const override;
    void restore_world_state(const nlohmann::json& record) override;

    // The distance the rebound runs back: to a pressure button just behind the block on its line,
    // else `rebound_distance`.
    float aligned_rebound_distance() const;

    // --- settings ---
    nlohmann::json definition = nlohmann::json::object();
    nlohmann::json sounds = nlohmann::json::object();
    float rebound_distance = DEFAULT_REBOUND_DISTANCE;   // tuning: 0.2 .. 1.5 in steps of 0.01

    // --- the checked record ---
    GameSpace::WorldBox box{engine::Vec3(-0.5f), engine::Vec3(0.5f)};   // relative to the origin
    bool push_x = false, push_z = false;                                 // props "0x4", "0x8"
    std::vector<GameSpace::WorldBox> zones;

    // --- state ---
    engine::Vec3 home{0.0f};
    engine::Vec3 rail_origin{0.0f};
    engine::Vec3 direction{1.0f, 0.0f, 0.0f};
    float speed = 0.0f;
    bool bounced = false;
    float rebound_remaining = 0.0f;
    double fall_time = 0.0;
    engine::WeakRef<engine::Node> wolf;
    // Riders whose floor layers are switched off while they ride, with the layers they had.
    std::vector<std::pair<engine::WeakRef<engine::Node>, uint32_t>> saved_riders;
    engine::Node3D* visual = nullptr;
    engine::AudioPlayer3D* slide_sound = nullptr;
    engine::AudioPlayer3D* knock_sound = nullptr;

protected:
    void on_enter_tree() override;
    void physics_process(double delta) override;

private:
    void read_record();
    void start_rebound();
    void stop();
    void update_riders(const std::vector<engine::Node*>& current);
    void release_riders();
    void play_slide(bool moving);
    std::string sound_file(const char* id) const;
    bool push_running() const;

    bool built_ = false;
};

}  // namespace woolbane
