#pragma once
// OriginalDulo: Dulo, the sheepdog that guards a level. A grounded actor with a sweeping head that
// watches its zones for the wolf, chases it along its routes (GuardNavigator), catches it with a grab
// or a hit, and goes back home. The level builds make one for every entity of class 1. It also holds
// the zone-box test that the whole game shares.
//
// [SECTION] zone boxes      the static test of a point against a list of raw boxes
// [SECTION] senses          alert level, head sweep, relative angle and the detection chain
// [SECTION] states          the physics step, the state rules, the catch, the frame update, sounds
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "actors/dulo_rules.h"
#include "actors/guard_navigator.h"
#include "actors/original_grounded_actor.h"
#include "actors/world_guard_physics.h"
#include "contracts/blast_target.h"
#include "contracts/flute_encounter_guard.h"
#include "contracts/flute_listener.h"
#include "contracts/loud_noise_receiver.h"
#include "contracts/rock_crush_target.h"
#include "engine/core/math.h"
#include "engine/core/rng.h"

namespace woolbane {

class GuardSheepRecovery;
class OriginalCharacterAudio;
class OriginalDuloIndicator;
class WolfContract;

class OriginalDulo : public OriginalGroundedActor,
                     public FluteListener,
                     public BlastTarget,
                     public LoudNoiseReceiver,
                     public RockCrushTarget,
                     public FluteEncounterGuard {
public:
    static constexpr const char* TYPE_NAME = "OriginalDulo";
    static constexpr const char* GUARDS_GROUP = "dulo_guards";
    static constexpr const char* BLAST_GROUP = "blast_targets";
    static constexpr const char* NOISE_GROUP = "loud_noise_receivers";
    static constexpr const char* PLAYER_NODE = "Player";
    static constexpr const char* DEFAULT_RULES_PATH = "assets/levels/lvl_01/data/dulo.json";
    static constexpr const char* DEFAULT_AUDIO_PATH = "assets/levels/lvl_01/data/ai_audio.json";

    enum class State { GUARD, CHASE, RETURN_HOME, CATCH, STUNNED, INVESTIGATE, HYPNOTIZED, PATROL };
    enum class KnockoutPhase { FALL, LYING, GET_UP };

    // --- senses ---
    static constexpr float CLOSE_DISTANCE = 1.0f;          // horizontal; also a still bush's reach
    static constexpr float NOISY_SPEED_SQUARED = 0.0025f;  // faster than 0.05 m/s
    static constexpr float SIGHT_HALF_ANGLE = 113.0f / 4096.0f * engine::TAU;   // 9.93 degrees
    static constexpr float EYE_HEIGHT = 0.7f;              // the sight ray runs this far above both
    static constexpr double HEAD_TICK_SECONDS = 0.002;
    static constexpr int HEAD_JOINT = 9;
    // --- movement ---
    static constexpr float WALK_SPEED = 2.0f;
    static constexpr float RUN_SPEED = 11.0f;
    static constexpr float FAST_CHASE_SPEED = 16.5f;
    static constexpr float NEAR_HOME = 4.0f;               // |dx| + |dz|, for the slow-near-home bit
    static constexpr float TURN_RATE = 8.0f;
    static constexpr float ARRIVAL = 0.5f;                 // home and patrol points, horizontal
    static constexpr float LAST_WAYPOINT_REACH = 0.6f;     // straight line
    static constexpr float PATROL_NOTICE = 5.0f;           // a patrolling guard detects only this near
    static constexpr float MOVING_SQUARED = 0.01f;         // a horizontal speed that counts as motion
    static constexpr float FLOOR_SNAP = 0.4f;
    static constexpr double HIT_ZONE_GRACE = 0.2;          // a chase ends outside `hit` only after this
    // --- reactions ---
    static constexpr float FREED_CLEARANCE = 1.0f;         // a freed wolf is set down this far in front
    static constexpr int DYNAMITE_CLASS = 2;               // the noise source that puts the guard on alert
    static constexpr double FLUTE_REFRESH_SECONDS = 1.0;   // hypnosis defaults
    static constexpr double FLUTE_SPEED = 2.0;
    static constexpr double FLUTE_STOP_DISTANCE = 2.0;
    static constexpr double FLUTE_STOP_DELAY = 0.2;
    static constexpr float MIN_TOWARD_SQUARED = 0.0001f;
    // --- the catch ---
    static constexpr float CATCH_REACH = 1.0f;             // horizontal
    static constexpr float CATCH_LOWEST = -1.0f;           // the wolf's height above the guard, exclusive
    static constexpr float CATCH_HIGHEST = 1.5f;
    static constexpr float GRAB_LOWEST = -0.5f;
    static constexpr float GRAB_HIGHEST = 0.3f;
    static constexpr int GRAB_CHANCE_PERCENT = 50;
    static constexpr float CHASE_MULTIPLIER_MIN = 0.5f;
    static constexpr float CHASE_MULTIPLIER_MAX = 2.0f;
    static constexpr float CHASE_MULTIPLIER_STEP = 0.05f;

    OriginalDulo();
    ~OriginalDulo() override;
    const char* type_name() const override { return TYPE_NAME; }
    // "rules_path", "audio_path", "chase_speed_multiplier", "chase_leash_distance" besides the
    // grounded actor's settings.
    void apply_settings(const nlohmann::json& settings) override;

    // [SECTION] zone boxes
    // True when any raw box {min, max} of the list holds the world point, all bounds inclusive. With
    // height false only x and z are tested (the box is a column of unbounded height). An empty list,
    // a value that is not a list, and records that are not well-formed boxes hold no point.
    static bool contains(const engine::Vec3& point, const nlohmann::json& boxes, bool height = true);

    // --- settings ---
    std::string rules_path = DEFAULT_RULES_PATH;
    std::string audio_path = DEFAULT_AUDIO_PATH;
    float chase_speed_multiplier = 1.0f;
    float chase_leash_distance = 0.0f;   // 0: no leash

    // --- fields ---
    DuloRules rules;
    std::map<std::string, std::string> sounds;
    State state = State::GUARD;
    double state_elapsed = 0.0;
    int alert_level = -1;            // -1 none, 0 green, 1 orange, 2 red
    double head_phase = 0.0;
    float head_yaw = 0.0f;
    float relative_angle = 0.0f;
    engine::Vec3 home{0.0f};
    float home_yaw = 0.0f;
    bool forced_alert = false;
    bool burnt = false;
    std::string clip = START_CLIP;
    double clip_time = -0.001;
    bool catch_punched = false;
    bool catch_is_grab = true;
    engine::Vec3 investigate_point{0.0f};
    double flute_timer = -1.0;
    double flute_stop_delay = 0.0;
    std::vector<engine::Vec3> patrol_points;
    int patrol_index = 0;
    float patrol_speed = 2.0f;
    KnockoutPhase knockout_phase = KnockoutPhase::FALL;
    double knockout_remaining = 0.0;
    // The flute's hypnosis record as the guard reads it (every value checked, defaults filled in).
    struct FluteRules {
        double refresh_seconds = FLUTE_REFRESH_SECONDS;
        double speed = FLUTE_SPEED;
        double stop_distance = FLUTE_STOP_DISTANCE;
        double stop_delay_seconds = FLUTE_STOP_DELAY;
    };
    FluteRules flute_rules;
    nlohmann::json flute_zones = nlohmann::json::array();
    bool flute_encounter_pending = false;
    // The guard's own random stream (the grab's odds), seeded from the run and its resource id.
    engine::Rng rng;
    // Fetching stray sheep; none until that capability provides one.
    std::unique_ptr<GuardSheepRecovery> sheep_recovery;

    // Takes a rules record: the zones, the mode and the route graph.
    void apply_rules(DuloRules next);
    GuardNavigator& navigator() { return navigator_; }
    const GuardNavigator& navigator() const { return navigator_; }
    // Replaces the physics the guard asks (tests); the guard keeps using it for its whole life.
    void set_physics(std::unique_ptr<GuardPhysics> physics);
    engine::Node* player_node() const { return player_.get(); }
    WolfContract* player() const;
    int voice_count() const { return int(voices_.size()); }

    // [SECTION] senses
    void update_alert();
    bool can_detect_player() const;
    bool inside_hit_zone(const engine::Vec3& point) const;
    bool inside_pursuit_zone(const engine::Vec3& point) const;
    bool outside_chase_leash(const engine::Vec3& point) const;
    bool player_unavailable() const;
    void advance_watch_head(double delta);
    // (yaw - bearing of the wolf - head_yaw), wrapped into [-pi, pi).
    void update_relative_angle();
    bool line_of_sight_clear() const;

    // [SECTION] states
    // The one way to change state.
    void enter(State next, const std::string& clip_name);
    // On the wolf's respawn: back home, standing guard (or on patrol).
    void reset_guard();
    void catch_player();
    void play_original_sound(int identity);
    float movement_speed() const;

    // [SECTION] reactions
    bool on_rock_crush(engine::Node* rock) override;
    void step_knockout(double delta);
    void on_flute(const engine::Vec3& origin, const nlohmann::json& zones, const nlohmann::json& hypnosis) override;
    void step_hypnosis(double delta);
    void on_blast(const engine::Vec3& origin) override;
    void on_loud_noise(const engine::Vec3& origin, float radius, int source_class) override;
    engine::Signal<>& flute_cinematic_requested() override { return flute_cinematic_requested_; }
    void configure_patrol(std::vector<engine::Vec3> points, float speed) override;
    // The hypnosis record with every missing, mistyped or negative value at its default.
    static FluteRules read_flute_rules(const nlohmann::json& hypnosis);
    // The alert portrait, once the guard has made it.
    OriginalDuloIndicator* indicator() const;

protected:
    void on_enter_tree() override;
    void physics_process(double delta) override;
    void process(double delta) override;

private:
    void set_clip(const std::string& name);
    bool recovery_active() const;
    engine::Vec3 player_position() const;
    void slide(double delta);
    void turn_toward(const engine::Vec3& point, double delta);
    void step_state(double delta);
    void step_patrol(double delta);
    void step_movement(double delta);
    bool chase_should_end() const;
    void step_catch();
    void remember_home();
    void pose_head();
    std::vector<engine::Vec3> sheep_in_the_way() const;
    void set_burnt(bool on);
    void free_grabbed_wolf();
    friend class OriginalDuloSheepRecovery;

    std::unique_ptr<GuardPhysics> physics_;
    WorldGuardPhysics* world_physics_ = nullptr;   // while physics_ is the world's
    GuardNavigator navigator_;
    engine::WeakRef<engine::Node> player_;
    struct Voice {
        engine::WeakRef<OriginalCharacterAudio> player;
        std::string file;
    };
    std::vector<Voice> voices_;
    bool set_up_ = false;
    engine::Signal<> flute_cinematic_requested_;
    engine::WeakRef<OriginalDuloIndicator> indicator_;
};

}  // namespace woolbane
