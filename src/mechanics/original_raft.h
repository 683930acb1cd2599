#pragma once
// OriginalRaft: a floating deck on the level's water (entity class 53 with a record in rafts.json).
// The current under it carries it and the wolf riding it drives it with the fan, against the fan's
// blow. It carries the wolf, sheep and loose items standing on it, glides along the banks it meets
// (never changing height) and leaves a wake while the fan drives it.
//
// No modes: each step blends the fan's push and the current's drift. The wolf's respawn stops it (and
// sends it home when its record asks for that); a checkpoint restore places it at rest.
//
// [SECTION] set-up        the record and its checked rates, the body, the model, the wake
// [SECTION] current       current_from_flags
// [SECTION] riders        surface_height, covers, is_rider
// [SECTION] fan           receives_fan_from, on_fan_blow
// [SECTION] physics step  riders, clip, fan, current, drift, motion, riders follow, wake
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "contracts/fan_target.h"
#include "contracts/item_support_surface.h"
#include "contracts/raft_checkpoint.h"
#include "contracts/sheep_moving_support.h"
#include "data/game_space.h"
#include "engine/physics/animatable_body.h"

namespace woolbane {

class OriginalSpriteEmitter;

class OriginalRaft : public engine::AnimatableBody,
                     public SheepMovingSupport,
                     public ItemSupportSurface,
                     public FanTarget,
                     public RaftCheckpoint {
public:
    static constexpr const char* TYPE_NAME = "OriginalRaft";
    static constexpr const char* GROUP = "rafts";
    static constexpr const char* SUPPORTS_GROUP = "moving_supports";
    static constexpr const char* WATER_GROUP = "water_regions";
    static constexpr const char* SHEEP_GROUP = "sheep_targets";
    static constexpr const char* ITEMS_GROUP = "game_items";
    static constexpr const char* FOLLOWER_NODE = "MovingSupport";
    static constexpr const char* REST_CLIP = "stand1";
    static constexpr const char* BOB_CLIP = "action1";
    static constexpr int PHYSICS_PRIORITY = 50;
    static constexpr uint32_t LAYERS = 1u | 2u;   // the world and the camera's collision
    static constexpr uint32_t MASK = 1u;
    // --- record defaults ---
    static constexpr float DEFAULT_FAN_SPEED = 3.5f;
    static constexpr float DEFAULT_FAN_ACCELERATION = 2.0f;
    static constexpr float DEFAULT_FAN_DECELERATION = 2.0f;
    static constexpr float DEFAULT_FLOW_TURN_TURNS = 2.5f;   // turns per second
    static constexpr float DEFAULT_FLOW_ACCELERATION = 0.5f;
    static constexpr float DEFAULT_FLOW_DECELERATION = 1.0f;
    static constexpr float DEFAULT_ANCHOR_RADIUS = 0.5f;
    static constexpr float DEFAULT_RIDER_TOLERANCE = 0.1f;
    // --- riders ---
    static constexpr float RIDER_EXTRA_TOLERANCE = 0.015f;
    static constexpr float BODY_MARGIN = 0.35f;    // kinematic bodies
    static constexpr float OTHER_MARGIN = 0.08f;
    static constexpr float MAX_RIDER_RISE = 0.5f;  // m/s
    // --- motion ---
    static constexpr float STILL = 1e-6f;          // squared lengths
    static constexpr float FAN_STILL = 0.01f;      // m/s
    static constexpr float HEADING_UNITS = 4096.0f;
    // --- the wake ---
    static constexpr double WAKE_LIFE = 2.0, WAKE_PERIOD = 0.25;
    static constexpr float WAKE_SIZE_START = 0.7f, WAKE_SIZE_END = 1.4f;
    static constexpr int WAKE_CAPACITY = 8;
    static constexpr float WAKE_BELOW_TOP = 0.09f;

    struct Current {
        float heading = 0.0f;   // radians
        float speed = 0.0f;     // m/s
    };
    // The current that a water zone's flag bits describe; speed 0 and heading 0 without a direction bit.
    static Current current_from_flags(int64_t flags);
    // The world drift direction of a heading.
    static engine::Vec3 heading_direction(float heading);

    OriginalRaft();
    const char* type_name() const override { return TYPE_NAME; }

    // "definition" (the raft record).
    void apply_settings(const nlohmann::json& settings) override;

    // [SECTION] riders
    float surface_height(const engine::Vec3& point) const override;
    bool covers(const engine::Vec3& point, float margin) const;
    bool is_rider(const engine::Node& actor) const override;
    bool is_raft() const override { return true; }

    // [SECTION] fan
    bool receives_fan_from(const engine::Node* holder, const engine::Vec3& facing) const override;
    void on_fan_blow(const engine::Vec3& direction, double delta) override;

    void reset_to_home();
    void reset_motion() override;

    // Run by the deferred set-up once the builder has placed the raft; tests call it directly.
    void initialize();

    // --- settings (the checked record) ---
    nlohmann::json definition = nlohmann::json::object();
    float fan_speed_max = DEFAULT_FAN_SPEED;
    float fan_acceleration = DEFAULT_FAN_ACCELERATION;
    float fan_deceleration = DEFAULT_FAN_DECELERATION;
    float flow_turn_speed = DEFAULT_FLOW_TURN_TURNS * 2.0f * engine::PI;   // rad/s
    float flow_acceleration = DEFAULT_FLOW_ACCELERATION;
    float flow_deceleration = DEFAULT_FLOW_DECELERATION;
    float anchor_radius = DEFAULT_ANCHOR_RADIUS;
    float rider_tolerance = DEFAULT_RIDER_TOLERANCE;
    bool reset_position = false;
    std::vector<std::string> wake_frames;

    // --- state ---
    GameSpace::WorldBox deck{engine::Vec3(0.0f), engine::Vec3(0.0f)};   // in the raft's own axes
    bool has_deck = false;
    engine::Vec3 start_position{0.0f};
    bool initialized = false;
    float fan_speed = 0.0f;
    float flow_speed = 0.0f;
    float flow_heading = 0.0f;
    engine::Vec3 fan_direction{0.0f};
    bool fan_received = false;
    engine::Vec3 travel_velocity{0.0f};
    int rider_count = 0;
    std::string clip = REST_CLIP;
    double clip_time = 0.0;
    OriginalSpriteEmitter* wake = nullptr;

protected:
    void on_enter_tree() override;
    void on_ready() override;
    void physics_process(double delta) override;

private:
    void read_record();
    engine::Node* wolf_node() const;
    std::vector<engine::Node*> riders() const;
    Current current_here() const;
    engine::Vec3 move_gliding(const engine::Vec3& motion);
    void carry(const std::vector<engine::Node*>& riders, const engine::Vec3& shift);
    void place_wake(const engine::Vec3& shift);
    void pose(double time);
    double clip_seconds(const std::string& name) const;

    engine::WeakRef<engine::Node> model_;
    std::vector<engine::WeakRef<engine::Node>> listened_;
    bool entered_ = false;
};

}  // namespace woolbane
