#pragma once
// OriginalDefusableMine: the land mine. It lies armed and pulses every 3 s: quiet for 1.5 s, then a
// blue ring grows from it to 2 m over 1.5 s, and the wolf, a blast target, a carryable rock or an ice
// cube inside the ring sets it off; 682/4096 s later it explodes and blasts everything within 3 m.
// In a quiet half the wolf can defuse it with the action key: the panel shows a rhythm of directions,
// one beat each, and the wolf repeats it, one key press per beat, on time. Done right, the mine is
// safe: the wolf can take it and put it down elsewhere, where it arms itself again. A wrong, late or
// missing press blows it up. An exploded mine lies back in its place 20 s later and arms itself 5 s
// after that, at the next quiet half.
//
// The states (`State`; the number is what the checkpoint record stores), with where each one's
// entry, step and exit live:
//   ARMED      entry enter_state (model "red", ring)  step step_armed (pulse ring, trigger scan)
//   PLAYBACK   entry enter_state (beat step 0)        step step_beats (lights, shown direction, sounds)
//   INPUT      entry enter_state (beat step 0)        step step_beats (judging each step); presses press_direction
//   SAFE       entry enter_state (the defuse ends, model "green"); left by use_item (REARMING)
//   COUNTDOWN  entry enter_state                      step step_countdown -> explode()
//   EXPLODING  entry explode() (the blast)            step step_exploding (the clip and its cues)
//   EXPLODED   entry enter_state                      step step_exploded -> reset_mine() -> REARMING
//   REARMING   entry enter_state                      step step_rearming -> ARMED
// Entering any state but PLAYBACK and INPUT stops the closing phrase.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "contracts/blast_target.h"
#include "contracts/checkpoint_controller.h"
#include "contracts/deployable_mine.h"
#include "contracts/world_interactable_contract.h"
#include "items/game_item.h"

namespace engine {
class AudioPlayer3D;
class MeshInstance;
class Mesh;
}

namespace woolbane {

class OriginalCinematicActor;
class OriginalMinePanel;
class WolfBody;

class OriginalDefusableMine : public GameItem,
                              public BlastTarget,
                              public WorldInteractableContract,
                              public DeployableMine,
                              public CheckpointController {
public:
    static constexpr const char* TYPE_NAME = "OriginalDefusableMine";
    static constexpr int CLASS_ID = 64;
    static constexpr int PHYSICS_PRIORITY = 200;   // after the wolf and what it pushes have moved
    static constexpr const char* GROUP = "defusable_mines";
    static constexpr const char* INTERACTABLE_GROUP = "world_interactables";
    static constexpr const char* CHECKPOINT_GROUP = "checkpoint_controllers";
    static constexpr const char* PLAYER_GROUP = "player";
    static constexpr const char* ROCK_GROUP = "carryable_rocks";
    static constexpr const char* ICE_GROUP = "ice_cubes";
    static constexpr const char* BREAKABLE_GROUND_GROUP = "breakable_ground";
    static constexpr const char* ICON = "assets/ui/inventory/icon_64.png";
    static constexpr const char* MINE_LABEL = "Mina";
    static constexpr const char* DEFUSE_LABEL = "Desactivar mina";
    static constexpr const char* TAKE_LABEL = "Coger";
    // Node names.
    static constexpr const char* MODEL_NAME = "Mine";
    static constexpr const char* EXPLOSION_NAME = "Explosion";
    static constexpr const char* RING_NAME = "Ring";
    static constexpr const char* FINAL_AUDIO_NAME = "FinalAudio";
    static constexpr const char* PANEL_NAME = "MinePanel";
    // Clips: the mine's, the explosion's and the wolf's.
    static constexpr const char* RED_CLIP = "red";
    static constexpr const char* GREEN_CLIP = "green";
    static constexpr const char* HELD_CLIP = "link";
    static constexpr const char* BOOM_CLIP = "boom";
    static constexpr const char* WOLF_IDLE_CLIP = "mine_idle";
    static constexpr const char* WOLF_ACTION_CLIP = "mine_action";
    static constexpr const char* WOLF_STAND_CLIP = "idle";
    static constexpr const char* THROW_PLACE_CLIP = "throw_place";
    static constexpr const char* THROW_END_CLIP = "throw_end";
    static constexpr const char* REFUSED_CLIP = "placement_refused";
    // Sounds of the level's bank.
    static constexpr int PULSE_SOUND = 125;
    static constexpr int TICK_SOUND = 126;
    static constexpr int BEAT_SOUND = 131;
    static constexpr int CLOSING_SOUND = 132;
    static constexpr int WRONG_SOUND = 214;
    // The pulse.
    static constexpr double PULSE_SECONDS = 3.0;
    static constexpr double QUIET_SECONDS = 1.5;
    static constexpr float RING_RADIUS = 2.0f;
    static constexpr int RING_SEGMENTS = 48;
    static constexpr float RING_LIFT = 0.04f;
    static constexpr float RING_WIDTH = 0.04f;   // each segment is a thin flat band
    static constexpr const char* RING_SHADER = "shaders/retro_blend";
    // Setting off and exploding.
    static constexpr double COUNTDOWN_SECONDS = 682.0 / 4096.0;
    static constexpr float BLAST_RADIUS = 3.0f;   // horizontally and in height
    static constexpr double EXPLODED_SECONDS = 20.0;
    static constexpr double REARM_SECONDS = 5.0;
    // The rhythm: a beat step lasts 1.5 s (the last shown one 3.5 s); the beat falls 1.0 s in.
    static constexpr double STEP_SECONDS = 1.5;
    static constexpr double LAST_SHOWN_STEP_SECONDS = 3.5;
    static constexpr double BEAT_AT = 1.0;
    static constexpr double HIT_WINDOW = 0.25;
    static constexpr double LIGHTS_PER_SECOND = 3.0;
    static constexpr double LIGHTS_UNTIL = 1.25;
    static constexpr int MAX_LIGHTS = 4;
    static constexpr double TIME_EPSILON = 1e-6;
    // Reach of the defuse and of the landing at start.
    static constexpr float INTERACT_HEIGHT = 0.5f;
    static constexpr float INTERACT_RADIUS = 1.0f;
    static constexpr float GROUND_RAY_ABOVE = 2.0f;
    static constexpr float GROUND_RAY_BELOW = 4.0f;
    static constexpr float GROUND_LIFT = 0.02f;
    static constexpr float PROBE_BASE_LIFT = 0.005f;   // the probe's spot lies this far above the ground
    static constexpr int DIRECTIONS = 4;               // 0 up, 1 right, 2 left, 3 down

    enum class State { ARMED = 0, PLAYBACK = 1, INPUT = 2, SAFE = 3, COUNTDOWN = 4, EXPLODING = 5, EXPLODED = 6, REARMING = 7 };
    static const char* state_name(State state);

    explicit OriginalDefusableMine(std::string name = "DefusableMine");
    const char* type_name() const override { return TYPE_NAME; }

    // --- fields set by the level build before attachment ---
    nlohmann::json mine_definition = nlohmann::json::object();
    nlohmann::json mine_assets = nlohmann::json::object();
    nlohmann::json sounds = nlohmann::json::object();
    std::string source_level;

    // --- what the mine is now ---
    State state() const { return state_; }
    bool enabled() const { return enabled_; }
    bool session() const { return session_; }
    bool dormant() const { return dormant_; }
    bool ready_world() const { return ready_world_; }
    double clock() const { return clock_; }
    double elapsed() const { return elapsed_; }
    int seq_index() const { return seq_index_; }
    int shown_direction() const { return shown_direction_; }
    int lights_shown() const { return lights_shown_; }
    float wave_radius() const { return wave_radius_; }
    double defuse_action_time() const { return defuse_action_time_; }
    const std::vector<int>& pattern() const { return pattern_; }
    engine::Vec3 reset_position() const { return reset_position_; }
    OriginalCinematicActor* original_visual() const;
    OriginalCinematicActor* explosion() const;
    engine::MeshInstance* ring() const;
    engine::AudioPlayer3D* final_audio() const;
    OriginalMinePanel* panel() const;

    // --- operations ---
    // Enables the mine at a point (its position, reset and home) and resets it.
    void deploy_at(const engine::Vec3& point) override;
    void on_blast(const engine::Vec3& origin) override;
    // Back to its reset position, armed, with no defuse running.
    void reset_mine();
    // The blast; nothing when it already explodes or has exploded.
    void explode();
    // A press of a direction during a defuse (the keys and the touch stick's arrows come here).
    void press_direction(int direction);

    // --- world interactable ---
    bool can_interact(WolfBody& wolf) override;
    bool interact(WolfBody& wolf) override;
    std::optional<std::string> action_label(WolfBody& wolf) override;

    // --- item ---
    bool can_pickup(engine::Node& actor) const override;
    void equip_to(engine::Node& actor) override;
    void update_held_position() override;
    std::optional<engine::Transform> attachment_transform(engine::Node& actor) const override;
    void prepare_held_visual() override;
    // Puts the mine down at the wolf's feet (two staged actions); refused for anything but the wolf on
    // the floor, or when the inventory forbids setting items down.
    ItemUseResult use_item(engine::Node& actor) override;
    void restore() override;
    void item_step(double delta) override;
    void reload_localization() override;

    // --- checkpoints ---
    nlohmann::json capture_world_state() const override;
    void restore_world_state(const nlohmann::json& record) override;
    bool restores_last() const override { return true; }
    // Whether a checkpoint record can be applied whole; "" when it can, else the field at fault.
    static std::string world_state_fault(const nlohmann::json& record);

    // "mine_definition", "mine_assets", "sounds", "source_level" besides the item's fields.
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_ready() override;
    void on_exit_tree() override;
    void on_input(engine::InputEvent& event) override;

private:
    // States: the entry and exit of every state, and the steps of those that move on by themselves.
    void set_phase(State state);
    void enter_state(State state);
    void step_armed();
    void step_beats();
    void step_countdown();
    void step_exploding();
    void step_exploded();
    void step_rearming();

    void read_definition_fields();
    void make_children();
    void place_on_world();
    void apply_pending_state();
    void on_wolf_respawned();
    void respawn_reset();
    void end_defuse();
    void begin_defuse(WolfBody& wolf);
    void advance_pulse();
    void pose_model(const char* clip, double time);
    void alternate_model();
    void update_ring();
    void blast_around();
    bool inside_ring(const engine::Node& target) const;
    void play_sound(int id, bool loop = false);
    void play_closing_phrase();
    int pattern_at(int index) const;
    bool wolf_holds_record();
    void store_in_inventory();
    WolfBody* wolf();

    State state_ = State::ARMED;
    bool enabled_ = true;
    bool staged_ = false;
    double phase_seconds_ = 0.0;
    std::vector<int> pattern_;
    std::string model_directory_;
    std::string explosion_directory_;
    double clock_ = 0.0;
    double elapsed_ = 0.0;
    double step_start_ = 0.0;
    int seq_index_ = 0;
    bool hit_ = false;
    bool failed_ = false;
    bool played_beat_ = false;
    int lights_shown_ = 0;
    int shown_direction_ = -1;
    bool dormant_ = true;
    float wave_radius_ = 0.0f;
    bool session_ = false;
    bool saved_lock_ = false;
    engine::Vec3 reset_position_{0.0f};
    engine::Vec3 level_position_{0.0f};   // where the level (or deploy_at) put it
    bool ready_world_ = false;
    nlohmann::json pending_world_state_;
    double defuse_action_time_ = -1.0;
    double previous_boom_time_ = -1.0;
    engine::WeakRef<engine::Node> player_;
    engine::WeakRef<engine::Node> original_visual_;
    engine::WeakRef<engine::Node> explosion_;
    engine::WeakRef<engine::Node> ring_;
    engine::WeakRef<engine::Node> final_audio_;
    engine::WeakRef<engine::Node> panel_;
    std::shared_ptr<engine::Mesh> ring_mesh_;
};

}  // namespace woolbane
