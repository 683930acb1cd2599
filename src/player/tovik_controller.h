#pragma once
// TovikController: the wolf, the player character, node "Player" and the only member of the group
// "player". A sliding character body whose fixed physics step is the main loop of a level: each step
// is first offered, in a fixed order, to whatever currently moves the wolf (TovikTakeoverChain), and
// only when none of them claims it does the wolf move by its own rules (TovikLocomotion). The
// controller owns the state machine (WolfState), the control locks, the owner fields of the takeovers,
// the view (TovikView), the clips, idles and sounds (TovikSounds, OriginalTovikIdle,
// OriginalJumpAnimation) and the operations the rest of the game calls.
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio_player.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/physics/character_body.h"
#include "engine/render/skeleton.h"
#include "engine/render/camera.h"
#include "engine/render/spring_arm.h"
#include "engine/scene/signal.h"
#include "player/original_jump_animation.h"
#include "player/original_tovik_idle.h"
#include "player/tovik_clip_player.h"
#include "player/tovik_run_data.h"
#include "player/tovik_sounds.h"
#include "contracts/blast_target.h"
#include "contracts/frozen_cargo.h"
#include "contracts/wolf_band_body.h"
#include "contracts/wolf_catapult_body.h"
#include "contracts/wolf_body.h"
#include "contracts/wolf_fall_reading.h"

namespace woolbane {

class LegacySkinRenderer;
class LevelEnvironmentContract;
class OriginalCinematicActor;
class WolfHeldItem;
class WolfMotionLink;

class TovikController : public engine::CharacterBody,
                        public WolfBody,
                        public WolfTakeovers,
                        public BlastTarget,
                        public WolfBandBody,
                        public WolfCatapultBody,
                        public WolfFallReading,
                        public FrozenCargo {
public:
    static constexpr const char* TYPE_NAME = "TovikController";
    using WolfContract::GROUP;   // "player", not the blast targets' group

    // --- constants other parts read ---
    static constexpr float JUMP_HEIGHT = 2.0f;
    static constexpr float JUMP_DURATION = 0.312f;
    static constexpr float DOUBLE_JUMP_HEIGHT = 1.5f;
    static constexpr float DOUBLE_JUMP_DURATION = 0.3f;
    static constexpr float FALL_GRAVITY = 29.0f;
    static constexpr float TERMINAL_VELOCITY = 20.0f;

    // --- tuning of the own locomotion ---
    static constexpr float COSTUME_SPEED = 2.5f;          // walking and air control in a costume
    static constexpr float FLOOR_ACCELERATION = 45.0f;    // toward the target speed, on the floor
    static constexpr float AIR_ACCELERATION = 25.0f;
    static constexpr float STOP_DECELERATION = 35.0f;     // toward standing still
    static constexpr float MOVE_DEADZONE_SQUARED = 0.01f;
    static constexpr float ITEM_PULL_MIN_VERTICAL = -3.0f;
    static constexpr float SEESAW_MARGIN = 0.3f;
    static constexpr float SEESAW_MAX_RISE = 0.5f;
    static constexpr float MISSING_CLIP_LENGTH = 1.0f;    // length of a clip the wolf lacks
    static constexpr float FAN_TURN_RATE = 6.0f;
    static constexpr float FAN_INPUT_MIN = 0.1f;

    // --- ground measurement and footing ---
    static constexpr float GROUND_RAY_ABOVE = 0.5f;
    static constexpr float GROUND_RAY_BELOW = 320.0f;
    static constexpr float FOOTING_RAY_ABOVE = 0.2f;
    static constexpr float FOOTING_RAY_BELOW = 0.3f;
    static constexpr float FOOTING_SPREAD = 0.45f;
    static constexpr float FOOTING_MIN_NORMAL_Y = 0.5f;
    static constexpr float RESPAWN_RAY_ABOVE = 3.0f;
    static constexpr float RESPAWN_RAY_BELOW = 30.0f;
    static constexpr uint32_t WORLD_LAYER = 1;
    static constexpr uint32_t CAMERA_LAYER = 2;
    static constexpr uint32_t WOLF_BOUNDARY_LAYER = 8;

    // --- the wolf's body and camera probe ---
    static constexpr float CAPSULE_RADIUS = 0.35f;
    static constexpr float CAPSULE_HEIGHT = 1.5f;
    static constexpr float CAMERA_PROBE_RADIUS = 0.2f;
    static constexpr int FIRST_FLOOR_PROBE_WARMUP = 2;
    static constexpr float HAND_FALLBACK_UP = 0.85f;
    static constexpr float HAND_FALLBACK_FORWARD = 0.65f;
    static constexpr int HAND_JOINT = 18;
    static constexpr int BODY_ROOT_JOINT = 0;
    static constexpr float RESTART_FADE_DURATION = 1.0f;
    static constexpr float FADE_RESIDUE = 1e-4f;   // seconds of fade-in left over by float steps
    static constexpr int MAX_NESTED_STATE_CHANGES = 8;   // state changes asked for from inside a change

    TovikController();
    ~TovikController() override;
    const char* type_name() const override { return TYPE_NAME; }

    // --- tunable properties (a scene may override them) ---
    float walk_speed = 6.0f;
    float run_speed = 12.0f;
    float sneak_speed = 2.5f;
    float rotation_speed = 16.0f;
    float mouse_sensitivity = 0.003f;
    float jump_height_scale = 0.9f;              // [0.5 .. 1.0]
    float coyote_time = 0.18f;                   // [0 .. 0.3]
    float jump_void_drop_margin = 1.0f;          // [0.1 .. 3.0]
    float direct_fall_impact_time = 2.0f;        // [0.6 .. 5.0]
    float direct_fall_camera_tilt = 12.0f;       // degrees [0 .. 25]
    float direct_fall_camera_tilt_time = 0.8f;   // [0.2 .. 1.5]

    // The owner fields and the motion modes are the wolf's WolfTakeovers.

    // --- motion bookkeeping ---
    double state_time = 0.0;
    bool was_on_floor = true;
    float ground_distance = std::numeric_limits<float>::infinity();
    int floor_probe_warmup = FIRST_FLOOR_PROBE_WARMUP;
    float jump_timer = 0.0f;
    float current_jump_height = JUMP_HEIGHT;
    float current_jump_duration = JUMP_DURATION;
    bool can_double_jump = false;
    float coyote_remaining = 0.0f;
    float jump_void_grace = 0.0f;
    std::optional<float> jump_origin_y;
    float last_ground_y = 0.0f;
    engine::Vec3 safe_camera_rotation{0.0f};
    float run_tap_timer = 0.0f;
    bool run_active = false;
    engine::Vec3 run_direction{0.0f, 0.0f, -1.0f};
    float footstep_timer = 0.0f;
    int sneak_step_count = 0;
    engine::Vec3 item_pull_velocity{0.0f};

    // --- other state ---
    std::string item_costume;                    // "", "bush", "ghost" or "sheep"
    engine::WeakRef<engine::Node> costume_item;
    engine::WeakRef<engine::Node> costume_visual;
    std::optional<engine::Vec3> checkpoint_position;
    std::optional<float> checkpoint_facing;
    engine::Vec3 checkpoint_camera_rotation{0.0f};
    std::string death_animation_override;        // "" or the clip of a creature's or a crush death
    float restart_fade_remaining = 0.0f;

    // --- deaths (TovikDeaths) ---
    engine::WeakRef<engine::Node> crushing_rock;
    bool pit_is_air_run = false;                 // the PIT_FALL came from RUN_AIR
    bool direct_fall_impact_played = false;
    engine::Transform saved_camera_local;        // the camera's placement under its parent before a death
    engine::WeakRef<engine::Node> death_camera_parent;
    engine::Quat pit_camera_start{1.0f, 0.0f, 0.0f, 0.0f};   // the death camera turns from this...
    engine::Quat pit_camera_target{1.0f, 0.0f, 0.0f, 0.0f};  // ...to this
    engine::WeakRef<OriginalCinematicActor> void_impact;      // the boom of a straight fall, hidden
    bool mouse_captured = true;

    // --- companions ---
    OriginalTovikIdle original_idle;
    OriginalJumpAnimation jump_animation;
    TovikRunData run_data;
    TovikSounds sounds;
    // Inventory, staged actions, fade, dizzy stars and dust: TovikCompanions unless another set is
    // given before the wolf is attached (tests give recording stand-ins).
    void set_companions(std::unique_ptr<WolfCompanions> companions);
    WolfCompanions& companions() const override { return *companions_; }

    // --- the scene's parts (any may be absent) ---
    engine::SpringArm* camera_pivot() const { return camera_pivot_.get(); }
    engine::Camera* camera() const { return camera_.get(); }
    // The node whose yaw is the wolf's facing.
    engine::Node3D* skeleton() const { return skeleton_.get(); }
    TovikClipPlayer* clip_player() const { return clip_player_.get(); }
    LegacySkinRenderer* legacy_skin() const;
    engine::AudioPlayer3D* audio_player() const { return audio_player_.get(); }
    engine::AudioPlayer3D* loop_audio_player() const { return loop_audio_player_.get(); }
    engine::AudioPlayer3D* sneak_audio_player() const { return sneak_audio_player_.get(); }

    // --- WolfBody ---
    engine::CharacterBody& body() override { return *this; }
    const engine::CharacterBody& body() const override { return *this; }
    WolfTakeovers& takeovers() override { return *this; }
    const WolfTakeovers& takeovers() const override { return *this; }
    std::optional<engine::Transform> joint_world_transform(int joint) const override;
    float clip_position() const override;
    float clip_length(const std::string& clip) const override;
    void stop_movement_sounds() override;
    void keep_grounded() override;
    void finish_driven_slide() override;
    void write_state_quietly(WolfState state) override { state_ = state; }
    float turn_rate() const override { return rotation_speed; }
    void set_skeleton_tilt(float pitch, float roll) override;
    std::optional<Placement> placement_for(engine::Node* object, bool at_feet) const override;
    void follow_support(engine::Node& object, const Placement& placement) const override;
    std::unique_ptr<CarryWalk> make_carry_walk() const override;

    // --- WolfContract ---
    engine::Signal<>& respawned() override { return respawned_; }
    WolfState current_state() const override { return state_; }
    void set_state(WolfState state) override;
    void play_anim(const std::string& clip) override;
    engine::Vec3 safe_position() const override { return safe_position_; }
    void set_safe_position(const engine::Vec3& position) override { safe_position_ = position; }
    float skeleton_yaw() const override;
    void set_skeleton_yaw(float radians) override;
    float camera_pivot_yaw() const override;
    void set_camera_pivot_yaw(float radians) override;
    bool cinematic_controls_locked() const override { return cinematic_lock_; }
    void set_cinematic_controls_locked(bool on) override { cinematic_lock_ = on; }
    bool tutorial_movement_locked() const override { return tutorial_lock_; }
    void set_tutorial_movement_locked(bool on) override { tutorial_lock_ = on; }
    bool launch_controls_locked() const override { return launch_lock_; }
    void set_launch_controls_locked(bool on) override { launch_lock_ = on; }
    bool inventory_controls_locked() const override { return inventory_lock_; }
    void set_inventory_controls_locked(bool on) override { inventory_lock_ = on; }
    void interrupt_actions() override;
    void respawn_at_checkpoint() override;
    float fade_remaining() const override { return restart_fade_remaining; }
    const std::string& costume() const override { return item_costume; }
    engine::Node* worn_bush() const override { return active_bush.get(); }
    void override_death_animation(const std::string& clip) override { death_animation_override = clip; }
    void release_carried() override;

    // --- WolfMovieContract ---
    void hold_still_for_movie() override;
    engine::Node* item_wheel() const override;
    engine::Camera* follow_camera() const override { return camera(); }
    void set_restart_fade(bool iris, float amount, float remaining_seconds) override;
    // --- WolfLevelFlow ---
    void set_checkpoint(const engine::Vec3& position, float facing, const engine::Vec3& camera_rotation) override;
    engine::Vec3 camera_pivot_rotation() const override;
    void commit_inventory_at_checkpoint() override;
    engine::Vec3 saved_checkpoint_position() const override;
    float saved_checkpoint_facing() const override { return checkpoint_facing.value_or(skeleton_yaw()); }
    engine::Vec3 saved_checkpoint_camera() const override { return checkpoint_camera_rotation; }
    // --- WolfBandBody ---
    float band_walk_speed() const override { return walk_speed; }
    float band_fall_gravity() const override { return FALL_GRAVITY; }
    float band_ground_distance() const override { return ground_distance; }
    float band_ground_drop() const override { return ground_drop(); }
    void band_start_jump() override;
    void band_step_audio(double delta, bool moving, bool on_ground) override { handle_audio(delta, moving, on_ground); }
    void band_advance_state_time(double delta) override { state_time += delta; }
    void band_reset_idle() override { original_idle.reset(*this); }
    void band_clear_jump_origin() override { jump_origin_y.reset(); }
    // --- WolfCatapultBody ---
    void catapult_landing(float grace) override {
        last_ground_y = global_position().y;
        jump_origin_y.reset();
        jump_void_grace = grace;
        set_state(WolfState::FALL);
    }
    void catapult_release() override {
        set_state(WolfState::IDLE);
        original_idle.reset(*this);
    }
    // --- WolfFallReading ---
    WolfAirState air_state() const override {
        return {jump_origin_y, last_ground_y, DOUBLE_JUMP_HEIGHT * jump_height_scale, jump_void_drop_margin,
                jump_void_grace, coyote_remaining};
    }
    void band_set_floor_probe_warmup(int steps) override { floor_probe_warmup = steps; }

    // The open umbrella and the water mode write the state each step without the state's rules.
    void write_state_directly(WolfState state) { state_ = state; }
    // An air jump: JUMP (when not already) with the jump animation in its air-jump phase.
    void begin_air_jump();

    // --- capability queries ---
    bool can_use_inventory() const override;
    bool can_use_item() const override;

    // --- view (TovikView) ---
    void rotate_view(const engine::Vec2& relative) override;
    void capture_mouse(bool capture, bool from_input = false) override;
    bool mouse_capture_wanted() const override { return mouse_captured; }
    engine::Basis movement_camera_basis() const override;

    // --- clips and sounds ---
    const std::string& current_clip() const override;
    // Length of a clip from the clip player; MISSING_CLIP_LENGTH when the wolf lacks it.
    float clip_length_or_default(const std::string& clip) const;
    void play_sfx(const std::string& path, float pitch = 1.0f) { sounds.play_sfx(path, pitch); }
    void play_animation_sfx(const std::string& path, bool native_falloff = false) override {
        sounds.play_animation_sfx(path, native_falloff);
    }
    void use_level_clip_sounds(const std::string& clip, const std::string& audio_folder) override;
    void play_loop_sfx(const std::string& path) { sounds.play_loop_sfx(path); }
    void stop_loop_sfx() { sounds.stop_loop_sfx(); }
    void handle_audio(double delta, bool moving, bool on_ground) { sounds.handle_audio(delta, moving, on_ground); }
    // Fires the cues of `clip` (from run_data) whose time lies in (previous, time].
    void fire_clip_cues(const std::string& clip, double previous, double time, bool falloff) override;
    // The cues of the current state's clip between two state times.
    void advance_animation_sound_cues(double previous, double time);
    // The wolf's cue rule: the sound ids whose cue time, moved into a cycle of the clip, lies in
    // (previous, time]; a looping clip examines every cycle the span touches, any other clip one.
    static constexpr long MAX_CUE_CYCLES = 64;
    static std::vector<int> cues_in(const std::vector<SoundCue>& cues, double previous, double time, double duration,
                                    bool looping);

    // --- falls, deaths and respawn (TovikDeaths) ---
    float ground_drop() const override;
    bool check_void_below();
    engine::Vec3 respawn_ground_position(const engine::Vec3& point) const override;
    bool has_safe_footing() const;
    // The level root's "LevelEnvironment", when it offers one.
    LevelEnvironmentContract* level_environment() const;
    // Hazard hooks: refused while cinematic-locked or dying; those with a result also during a
    // fade-in, answering false.
    void on_blast(const engine::Vec3& origin) override;
    void on_piranha_attack() override;
    bool on_shark_attack(engine::Node* shark) override;
    void hold_death_camera(const engine::Vec3& place, const engine::Vec3& target) override;
    bool on_bull_attack(engine::Node* bull) override;
    bool protected_from_void() const override;
    // A frozen river hands these on to the water mode.
    void update_frozen_attachment() override {
        if (water_motion) water_motion->update_frozen_attachment(*this);
    }
    void begin_frozen_shore() override {
        if (water_motion) water_motion->begin_shore(*this);
    }
    bool on_rock_crush(engine::Node* rock) override;

    // --- items and the pose ---
    WolfHeldItem* held_item() const override;   // the equipped node when the wolf holds it
    engine::Vec3 item_facing() const override;
    engine::Vec3 item_hand_position() const override;
    void apply_item_pull(const engine::Vec3& point, float strength, double delta) override;
    void set_item_costume(const std::string& kind, engine::Node* item) override;
    engine::Node* costume_model() const override { return costume_visual.get(); }
    engine::Node* worn_costume_item() const override { return costume_item.get(); }
    void set_costume_kind(const std::string& kind) override { item_costume = kind; }
    void set_own_mesh_visible(bool visible) override;
    void register_clip_sound(int sound_id, const std::string& path) override;
    void apply_legacy_reaction_pose();
    const engine::Clip* clip_data(const std::string& clip) const override;
    bool set_clips_hand_stepped(bool on) override;
    void pose_clip_at(const std::string& clip, float time) override;
    void refresh_pose() override { apply_legacy_reaction_pose(); }
    void set_fall_reference_heights(float y) override {
        jump_origin_y = y;
        last_ground_y = y;
    }
    bool hidden_from_observer(const engine::Vec3& observer) const override;

    // --- helpers the chain, the modes and the locomotion share ---
    // The move vector of the four move actions (x right, y backward, length up to 1).
    engine::Vec2 move_vector() const override;
    bool action_pressed(const char* action) const override;
    bool action_just_pressed(const char* action) const override;
    // Vertical speed under gravity: 0 on the floor, else down by FALL_GRAVITY to -TERMINAL_VELOCITY.
    void apply_gravity(double delta);
    float horizontal_speed() const { return std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z); }
    // The motion link of an owner field, or nullptr when it is empty, freed or not a link.
    static WolfMotionLink* link_of(const engine::WeakRef<engine::Node>& owner);
    // The wolf's node exclusions for ground rays (the wolf and a carried sheep).
    engine::ExcludeList ground_exclusions() const;

    // "walk_speed", "run_speed", "sneak_speed", "rotation_speed", "mouse_sensitivity",
    // "jump_height_scale", "coyote_time" and the other tunables, range-checked.
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_ready() override;
    void physics_process(double delta) override;
    void process(double delta) override;
    void on_unhandled_input(engine::InputEvent& event) override;

private:
    friend class TovikLocomotion;
    friend class TovikDeaths;

    // The state machine: releases and entry actions (set_state runs them in order).
    void enter_state(WolfState state, WolfState previous);
    void release_for_death();

    void take_scene_parts();
    void fade_in_step(double delta);
    engine::Skeleton* rig_skeleton() const;

    WolfState state_ = WolfState::IDLE;
    bool cinematic_lock_ = false;
    bool tutorial_lock_ = false;
    bool launch_lock_ = false;
    bool inventory_lock_ = false;
    engine::Vec3 safe_position_{0.0f};
    bool camera_detached_ = false;   // the camera lives under the level root during a death
    bool air_jump_entry_ = false;
    int state_change_depth_ = 0;

    std::unique_ptr<WolfCompanions> companions_;
    engine::Signal<> respawned_;
    engine::WeakRef<engine::SpringArm> camera_pivot_;
    engine::WeakRef<engine::Camera> camera_;
    engine::WeakRef<engine::Node3D> skeleton_;
    engine::WeakRef<engine::Node3D> model_;
    engine::WeakRef<TovikClipPlayer> clip_player_;
    engine::WeakRef<engine::AudioPlayer3D> audio_player_;
    engine::WeakRef<engine::AudioPlayer3D> loop_audio_player_;
    engine::WeakRef<engine::AudioPlayer3D> sneak_audio_player_;
    engine::WeakRef<engine::AudioPlayer> void_impact_player_;
};

// The wolf behind its body, for the wolf's own parts that drive it (its climb and its cover).
inline TovikController& controller_of(WolfBody& wolf) { return static_cast<TovikController&>(wolf); }

}  // namespace woolbane
