#pragma once
// OriginalSheep: one sheep, the prize of every level. A kinematic character body with a 0.7 x 0.8 x
// 0.7 m box, its model, its voice and its hooves' hops (SheepAnimationAudio). As a member of the
// level's flock it grazes in "idle" with rare variants, follows the lure the flock reserved for it
// (smelling, approaching, eating; turning to, looking at and standing on a pressure button; walking
// up to a bush), answers a call, walks back onto a moving support, sleeps when sleepy, and pauses
// while the wolf performs a staged action or a cinematic. Without a flock it steers itself
// (SheepItemReceiver).
//
// The wolf lifts it, carries it over its head and sets it down (SheepCarrying); seesaw boards bear,
// launch and tip it, rafts and ice blocks carry it (SheepFlights); it is lost by a drop into the
// void, a fall zone, a blast or a crushing stone, which ends the attempt, and it goes back home on the
// wolf's respawn (SheepDeaths).
//
// [SECTION] construction    fields, settings, children, groups and the ground snap
// [SECTION] physics step     the order of the step and the flock-less step
// [SECTION] grazing          the flock behaviour, idles, sleeping and sounds
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "contracts/catapult_passenger.h"
#include "contracts/flight_arc.h"
#include "actors/original_sheep_scent.h"
#include "contracts/band_launch_target.h"
#include "contracts/blast_target.h"
#include "contracts/geyser_sheep.h"
#include "contracts/goal_put_down.h"
#include "contracts/seesaw_rider.h"
#include "contracts/sheep_contract.h"
#include "contracts/sheep_checkpoint.h"
#include "actors/sheep_item_receiver.h"
#include "contracts/slope_sheep.h"
#include "contracts/sheep_slope_link.h"
#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "contracts/carry_walk.h"
#include "contracts/world_interactable_contract.h"
#include "contracts/wolf_motion_link.h"

namespace engine { class AudioPlayer3D; }

namespace woolbane {

class OriginalCinematicActor;
class OriginalFlock;

class SheepAnimationAudio;
class SheepAttractor;
class WolfBody;
class WolfContract;

class OriginalSheep : public SheepItemReceiver,
                      public SheepContract,
                      public SheepCheckpoint,
                      public BandLaunchTarget,
                      public SlopeSheep,
                      public WolfMotionLink,
                      public WorldInteractableContract,
                      public BlastTarget,
                      public GoalPutDown,
                      public SeesawRider,
                      public CatapultPassenger,
                      public GeyserSheep {
public:
    static constexpr const char* TYPE_NAME = "OriginalSheep";
    static constexpr const char* GROUNDED_GROUP = "grounded_npcs";
    static constexpr const char* INTERACTABLES_GROUP = "world_interactables";
    static constexpr const char* BAND_FLIGHT_CLIP = "stand1";   // posed while an elastic band shoots it
    static constexpr const char* PLAYER_GROUP = "player";
    static constexpr const char* SLOPES_GROUP = SheepSlopeLink::GROUP;
    static constexpr const char* BUSHES_GROUP = "bushes";
    static constexpr const char* DEFAULT_VISUAL = "assets/items/sheep/worn";
    static constexpr const char* DEFAULT_SLEEPING = "assets/levels/lvl_01/sheep_sleep/worn";
    static constexpr const char* BLEAT_SOUND = "assets/items/audio/sheep_bleat.wav";
    static constexpr const char* VARIANT_STAND = "stand4";
    static constexpr const char* VARIANT_BAH = "bah";
    static constexpr const char* SLEEP_CLIP = "sleep1";
    static constexpr const char* DEATH_CAUSE = "death_cause";
    static constexpr int FRAME_PRIORITY = 110;      // after the wolf (100)
    static constexpr int PHYSICS_PRIORITY = 100;    // after the wolf and the flock (0)

    // --- the body ---
    static constexpr engine::Vec3 BOX_HALF_EXTENTS{0.35f, 0.4f, 0.35f};
    static constexpr float BOX_CENTRE = 0.4f;
    static constexpr int BOX_SHAPE = 0;
    static constexpr uint32_t WORLD_LAYER = 1;
    static constexpr float SNAP_ABOVE = 3.0f, SNAP_BELOW = 20.0f, SNAP_LIFT = 0.001f;
    static constexpr float VOICE_DISTANCE = 20.0f;
    // --- grazing ---
    static constexpr float FLOCK_SPEED = 2.5f;
    static constexpr int FIRST_IDLE_LOOPS = 6;
    static constexpr float TARGET_STOP = 0.9f;             // horizontal stop distances: at a lure...
    static constexpr float IDLE_STOP = 1.0f;                // ...with nothing to reach...
    static constexpr float RETURN_STOP = 0.1f;              // ...walking back onto a support...
    static constexpr float BUTTON_STOP = 0.05f;             // ...at a pressure button...
    static constexpr float BUSH_STOP = 1.2f;                // ...at a bush
    static constexpr float BUTTON_NEAR = 1.0f;              // "walk1" this near a button
    static constexpr int SPEED_DIVISOR = 16;
    static constexpr int SPEED_MIN = 12, SPEED_MAX = 20;    // clip speeds of 12..20 / 16
    static constexpr int LOOK_SPEED_MIN = 16;               // "stand2" looking at a button, 16..20 / 16
    static constexpr int BUTTON_WALK_MIN = 8, BUTTON_WALK_MAX = 24;
    static constexpr double SLEEP_TICK = 1.0;
    static constexpr int SLEEP_STOP_CHANCE = 2;             // 1 in 2: the voice stops
    static constexpr int SLEEP_SOUND_CHANCE = 16;           // 1 in 16: the snore starts
    static constexpr int EAT_SOUND = 61, SLEEP_SOUND = 274;   // the hop, 62, is SheepAnimationAudio's
    static constexpr float MOVING_ANCHOR_RADIUS = 0.5f;

    OriginalSheep();
    ~OriginalSheep() override;
    const char* type_name() const override { return TYPE_NAME; }
    // "definition", "visual_scene", "idle_animation", "sleeping_scene", "carry_visual_lift" besides the
    // body's settings.
    void apply_settings(const nlohmann::json& settings) override;

    // --- settings ---
    nlohmann::json definition = nlohmann::json::object();
    std::string visual_scene = DEFAULT_VISUAL;
    std::string idle_animation = "stand1";
    std::string sleeping_scene = DEFAULT_SLEEPING;
    float carry_visual_lift = 0.0f;

    // --- grazing state ---
    engine::WeakRef<OriginalFlock> flock;
    bool sleepy = false;
    double sleep_think = 0.0;
    engine::Vec3 home{0.0f};
    std::optional<engine::Vec3> respawn_position;
    std::string flock_phase = "idle";
    engine::WeakRef<engine::Node> flock_target;
    double flock_timer = 0.0;
    int idle_loops = FIRST_IDLE_LOOPS;
    std::optional<engine::Vec3> last_food_position;
    double button_think_timer = 0.0;
    bool button_think_due = false;
    OriginalSheepScent scent_reaction;
    // --- carried, held, lost ---
    float carry_heading = 0.0f;
    std::unique_ptr<CarryWalk> carry_controller;
    std::optional<engine::Vec3> goal_putdown_target;
    engine::WeakRef<engine::Node> dulo_recovery_owner;
    engine::WeakRef<engine::Node> catapult_motion_owner;
    double death_time = 0.0;
    float last_floor_y = 0.0f;
    // --- boards and supports ---
    engine::WeakRef<engine::Node> seesaw_support;
    std::optional<FlightArc> seesaw_arc;
    engine::WeakRef<engine::Node> launch_board;
    double seesaw_slide_time = 0.0;
    // The moving-floor layers saved while on a board; -1 none. The body's other moving-floor setting,
    // what it keeps of a floor's velocity when it leaves it, has one value in our character body:
    // nothing, the value a board and a raft would switch it to; so there is nothing to save for it.
    int64_t seesaw_floor_layers = -1;
    engine::WeakRef<engine::Node> moving_anchor;
    float moving_anchor_radius = MOVING_ANCHOR_RADIUS;
    int64_t anchor_floor_layers = -1;    // the moving-floor layers saved while on a raft; -1 none
    // The sheep's own random stream (idle loops and variants, clip speeds, the sleeper's sounds).
    engine::Rng rng;

    // --- parts ---
    OriginalCinematicActor* visual() const;
    OriginalCinematicActor* sleeping_visual() const;
    engine::AudioPlayer3D* sheep_audio() const;
    SheepAnimationAudio* animation_audio() const;
    OriginalFlock* flock_node() const;
    // The wolf whose locks pause the flock (the flock's), or the level's "player" when there is no flock.
    WolfContract* flock_player() const;
    WolfBody* carrier() const;

    // --- SheepContract, SlopeSheep ---
    engine::Node* carried_by() const override;
    engine::Vec3 goal_position() const override;
    void set_respawn_position(std::optional<engine::Vec3> position) override { respawn_position = position; }
    engine::Vec3 reset_position() const override { return respawn_position.value_or(home); }
    bool carried() const override { return carried_by() != nullptr; }
    bool dead() const override { return dead_; }
    bool in_seesaw_flight() const override { return seesaw_arc.has_value(); }
    double slope_fall_time() const override { return slope_fall_time_; }
    void set_slope_fall_time(double seconds) override { slope_fall_time_ = seconds; }
    void set_last_floor_y(float y) override { last_floor_y = y; }
    std::string idle_clip() const override;
    void loop_idle(const std::string& clip) override;

    // [SECTION] grazing
    void begin_random_idle(bool initial) override;
    void forget_attraction() override;
    // [SECTION] geysers
    engine::Node* recovery_owner() const override { return dulo_recovery_owner.get(); }
    bool loop_model_clip(const std::string& clip) override;
    void on_sheep_call(engine::Node* caller) override;
    void clear_sheep_call() override;
    // Not while dead, asleep, carried, held by the guard's recovery or kept in the pen by the flock.
    bool accepts_sheep_call() const override;
    // Plays a sound of the guard's bank on the voice (only with a flock; an empty entry plays nothing).
    void play_flock_sound(int id, bool looping);
    void snap_to_ground();
    // The visual's clip: started afresh, or only when it is not already the one playing.
    void restart_clip(const std::string& clip);
    void ensure_clip(const std::string& clip);
    void set_clip_speed(double speed);
    // A whole number drawn from min..max, divided by 16.
    double draw_speed(int min, int max);
    // The current clip's duration divided by the clip speed.
    double clip_span() const;
    // The rig's length of a clip of the visual; 0 when it lacks it.
    double clip_duration(const std::string& clip) const;
    void turn_toward(const engine::Vec3& point, double delta);
    void stop_voice() override;
    bool sleepy_now() const override { return sleepy; }
    bool restricted_by_flock() const override;

    // --- the carry, flights, losses and reset (SheepCarrying, SheepFlights, SheepDeaths) ---
    bool can_interact(WolfBody& wolf) override;
    bool interact(WolfBody& wolf) override;
    void move_carrier(double delta) override;
    void drop();
    bool put_down_at_goal(std::function<void()> done) override;
    void on_blast(const engine::Vec3& origin) override;
    void lose(const std::string& cause) override;
    void reset_to_home() override;
    void rest_on_seesaw(engine::Node& board) override;
    void launch_from_seesaw(engine::Node& board, const std::vector<engine::Vec3>& points, bool rock_impact) override;
    // --- what a seesaw board reads of it ---
    SeesawRider::Kind seesaw_kind() const override { return SeesawRider::Kind::SHEEP; }
    bool ignored_by_seesaws() const override { return carried() || dead() || seesaw_arc.has_value(); }
    engine::Vec3 seesaw_position() const override { return global_position(); }
    engine::Vec3 seesaw_velocity() const override { return velocity; }
    bool seesaw_on_floor() const override { return is_on_floor(); }
    float feet_height() const override { return global_position().y; }
    // --- what a catapult asks of it ---
    bool catapult_may_throw() const override { return !carried() && !dead() && !seesaw_arc.has_value(); }
    void set_catapult_owner(engine::Node* catapult) override {
        catapult_motion_owner = catapult ? engine::WeakRef<engine::Node>(catapult) : engine::WeakRef<engine::Node>();
    }
    engine::Node* catapult_owner() const override { return catapult_motion_owner.get(); }
    // The throw: no lure, no support, the stand pose for the flight.
    void catapult_launched() override {
        forget_attraction();
        clear_moving_anchor();
        restart_clip("stand1");
    }
    // Down where it is: a floor height to fall from and an idle of its own.
    void catapult_landed(bool) override {
        last_floor_y = global_position().y;
        begin_random_idle(false);
    }
    void clear_seesaw_launch();
    // --- BandLaunchTarget: shot by an elastic band ---
    void begin_band_flight() override;
    void end_band_flight() override;
    void set_moving_anchor(engine::Node& support, float radius);
    void clear_moving_anchor();
    void keep_stationary_on_launcher(const engine::Vec3& previous);
    void restore_seesaw_platform_motion();
    // The box on or off at the end of the frame (at once outside a scene tree).
    void set_box_enabled(bool enabled);

protected:
    void on_enter_tree() override;
    void physics_process(double delta) override;
    void process(double delta) override;

private:
    friend class SheepCarrying;
    friend class SheepFlights;
    friend class SheepDeaths;

    // [SECTION] physics step
    void step_without_flock(double delta);
    // The perfume this flock-less sheep smells and is the nearest sheep to, or nullptr.
    engine::Node* nearest_own_perfume() const;
    // [SECTION] grazing
    void step_flock(double delta);
    void step_sleeping(double delta);
    void step_idle();
    void change_target(engine::Node* target, SheepAttractor* lure);
    // Standing at the lure; true when that ended the step.
    bool arrive(SheepAttractor* lure, double delta);
    void step_moving_support(engine::Vec3& destination, SheepAttractor* lure, bool called);
    float stop_distance(const SheepAttractor* lure, const engine::Node* target) const;
    // The vertical motion and the move that end every grazing step.
    void move_grazing(double delta);
    void play_on_voice(const std::string& path, bool looping);

    engine::WeakRef<engine::Node> carrier_;
    bool dead_ = false;
    double slope_fall_time_ = 0.0;
    bool set_up_ = false;
    bool holds_tutorial_lock_ = false;    // the loss took the wolf's movement lock, which was free
    engine::WeakRef<OriginalCinematicActor> visual_;
    engine::WeakRef<OriginalCinematicActor> sleeping_visual_;
    engine::WeakRef<engine::AudioPlayer3D> sheep_audio_;
    engine::WeakRef<SheepAnimationAudio> animation_audio_;
};

}  // namespace woolbane
