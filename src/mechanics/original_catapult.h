#pragma once
// OriginalCatapult: a throwing machine of the imported levels (entity class 56). The wolf takes its
// controls with the action key and winds the power with left and right, watching the power gauge; a
// pressure button wired to it fires it, and whatever single body lies in its bucket (the wolf, a sheep,
// a small rock) flies along the record's three-point arc, stretched or shortened by the power.
// With a `camera` in the record and the camera assists on, a flight shot made through CameraShotFactory
// follows the flying body and holds 2 s after the landing; the frame is a solid "ChassisCollision".
// A record without three trajectory points, three arm lengths and a flagged bucket box is not built
// (the plain model stands in, with a warning).
//
// States:
//   IDLE        entry: enter_idle; step: the bucket computed, its contents seated, the arm posed
//   OPERATED    entry: interact (the wolf held); step: adjust_power, then as IDLE; exit: stop_operating
//   THROW       entry: launch; step: step_throw (the swing, step_flight); exit: to ARM_RETURN
//   ARM_RETURN  entry: enter_arm_return; step: step_arm_return; exit: enter_idle
// reset_controller sends any state to IDLE at once.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "contracts/switch_receiver.h"
#include "contracts/wolf_motion_link.h"
#include "contracts/world_interactable_contract.h"
#include "data/game_space.h"
#include "engine/scene/node3d.h"
#include "mechanics/prop_sound_table.h"

namespace engine { class AnimatableBody; class AudioPlayer3D; class CharacterBody; }

namespace woolbane {

class OriginalCinematicActor;
class OriginalCatapultGauge;
class WolfBody;

class OriginalCatapult : public engine::Node3D,
                         public WolfMotionLink,
                         public SwitchReceiver,
                         public WorldInteractableContract {
public:
    static constexpr const char* TYPE_NAME = "OriginalCatapult";
    static constexpr const char* CLASS_NAME = "Catapult";
    static constexpr const char* GROUP = "catapults";
    static constexpr const char* SUPPORTS_GROUP = "moving_supports";
    static constexpr const char* SWITCH_HELD = "switch_held";
    static constexpr const char* BUCKET_NAME = "Bucket";
    static constexpr const char* STAND_CLIP = "stand1";
    static constexpr const char* TURN_CLIP = "catapult_turn";
    static constexpr const char* IDLE_CLIP = "idle";
    static constexpr const char* FALL_CLIP = "fall";
    static constexpr const char* CARRY_FALL_CLIP = "sheep_carry_fall";
    static constexpr const char* POWER_SOUND = "118";
    static constexpr const char* FIRE_SOUND = "263";
    static constexpr const char* CONTROLS_LABEL = "Regular catapulta";
    static constexpr int PHYSICS_PRIORITY = -50;
    static constexpr uint32_t WORLD_LAYER = 1;
    // --- power and the arm ---
    static constexpr float MAX_POWER = 1024.0f;
    static constexpr float DATA_POWER = 512.0f;           // throws the data trajectory unchanged
    static constexpr float POWER_RATE = 360.0f;           // per second at full tilt
    static constexpr float AXIS_DEAD_ZONE = 0.01f;
    static constexpr float REST_ANGLE = 3680.0f;          // 4096ths, at power 0
    static constexpr float ANGLE_SPAN = 320.0f;           // added at full power
    static constexpr float FULL_SWING = 256.0f;
    static constexpr float THROW_SWING_RATE = 125.0f;
    static constexpr float RETURN_SWING_RATE = 250.0f;
    static constexpr int SWING_FREQUENCY = 68;
    static constexpr float SWING_DECAY = 128.0f / 4096.0f;
    static constexpr int WHEEL_JOINT = 6;
    static constexpr int LAST_FRAME_JOINT = 6;
    // --- bucket ---
    static constexpr float BUCKET_FLOOR = 0.12f;
    static constexpr float BUCKET_GROW_XZ = 0.25f;
    static constexpr float BUCKET_GROW_Y = 0.3f;
    static constexpr float SEAT_LIFT = 0.005f;
    static constexpr float SIDEWAYS_TOLERANCE = 100.0f;
    // --- controls ---
    static constexpr float ACTIVATION_GROW = 0.4f;
    static constexpr float ACTIVATION_HEIGHT = 1.5f;
    static constexpr float FACE_MIN = 0.01f;
    // --- flight ---
    static constexpr float FLIGHT_END = 256.0f;
    static constexpr float FLIGHT_HALF = 128.0f;
    static constexpr float FLIGHT_RATE = 125.0f;
    static constexpr int FALL_MOVES = 3;
    static constexpr float LANDING_GRACE = 0.25f;
    static constexpr float LANDING_MARGIN = 0.1f;
    static constexpr int LANDING_TRIES = 21;
    static constexpr float LANDING_STEP = 0.5f;
    static constexpr double CAMERA_HOLD = 2.0;

    enum class State { IDLE, OPERATED, THROW, ARM_RETURN };

    OriginalCatapult();
    const char* type_name() const override { return TYPE_NAME; }

    // --- set before it enters the level ---
    nlohmann::json definition = nlohmann::json::object();
    PropSoundTable::Table sounds;
    // "definition" (the catapult record) and "sounds" (the level's sound table).
    void apply_settings(const nlohmann::json& settings) override;

    // --- state others read ---
    State state() const { return state_; }
    float power() const { return power_; }
    float arm_angle() const { return arm_angle_; }
    float swing() const { return swing_; }
    bool switch_held() const;
    bool holding_wolf() const { return controlling_; }
    bool camera_active() const { return camera_active_; }
    engine::Node* shot() const { return shot_.get(); }
    engine::Node* projectile() const { return projectile_.get(); }
    const GameSpace::WorldBox& bucket_box() const { return bucket_box_; }
    engine::AnimatableBody* bucket() const;
    engine::Vec3 flight_middle() const { return flight_middle_; }
    engine::Vec3 flight_end() const { return flight_end_; }
    // The world position minus the data position.
    engine::Vec3 fixture_offset() const;
    // The world direction the bucket lies in from the catapult, from the yaw of the record.
    static engine::Vec3 bucket_direction(double yaw_units);
    static bool sideways(double yaw_units);

    // --- WorldInteractableContract ---
    bool can_interact(WolfBody& wolf) override;
    bool interact(WolfBody& wolf) override;
    std::optional<std::string> action_label(WolfBody& wolf) override;

    // --- SwitchReceiver ---
    void set_switch(engine::Node& sender, bool on) override;

    // --- WolfMotionLink ---
    void reset_controller() override;

    bool launch();
    // The bodies in the bucket; with `seat` each is set on the bucket's floor.
    std::vector<engine::CharacterBody*> scan_bucket(bool seat);
    void update_bucket();
    void apply_pose(float angle);
    // The first free spot for `body` from `point`, trying 0.5 m further aside each time.
    engine::Vec3 find_free_landing_spot(engine::CharacterBody& body, const engine::Vec3& point) const;
    // One physics step of the wolf's controls with this left/right axis.
    void adjust_power(float axis, double delta);

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;
    void physics_process(double delta) override;

private:
    WolfBody* wolf() const;
    OriginalCinematicActor* model() const;
    void set_power(float power);
    void build_chassis();
    void freeze_player();
    void release_player();
    void stop_operating();
    void enter_idle();
    void step_throw(double delta);
    void step_flight(double delta);
    void land(bool impact);
    void enter_arm_return();
    void step_arm_return(double delta);
    void set_bucket_collision(bool on);
    void release_projectile();
    void open_camera(engine::Node& body);
    void track_camera();
    void close_camera();
    bool wolf_in_death() const;
    engine::Vec3 source(int index) const;

    State state_ = State::IDLE;
    float power_ = 0.0f;
    float arm_angle_ = REST_ANGLE;
    float swing_ = 0.0f;
    double visual_time_ = 0.0;
    bool controlling_ = false;
    bool saved_locked_ = false;
    bool press_taken_ = false;   // the first step at the controls has gone by
    double camera_hold_ = 0.0;
    float flight_tick_ = 0.0f;
    engine::Vec3 flight_start_{0.0f}, flight_middle_{0.0f}, flight_end_{0.0f};
    GameSpace::WorldBox bucket_box_;
    std::optional<GameSpace::WorldBox> bucket_source_;
    engine::WeakRef<engine::Node> wolf_;
    engine::WeakRef<engine::Node> model_;
    engine::WeakRef<engine::Node> bucket_;
    engine::WeakRef<engine::Node> projectile_;
    engine::AudioPlayer3D* power_sound_ = nullptr;
    engine::AudioPlayer3D* fire_sound_ = nullptr;
    engine::WeakRef<engine::Node> shot_;
    bool camera_active_ = false;
    bool entered_ = false;
};

}  // namespace woolbane
