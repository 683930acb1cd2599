#pragma once
// OriginalTimeKeeper: the secret clock of a level. The wolf rings it once with the action key: the
// level's bonus points are given as the action begins (2 for "lvl_16", 1 for any other level), the
// item wheel says so, and the clock plays "clock2", "clock3" (with its ringing loop) and "clock4"
// before it stands COLLECTED on its idle loop "clock1". A clock whose level's clock was taken before
// starts COLLECTED and is never offered. It settles on the ground under it and takes its collision
// from the level's "TimeKeeper" solid record.
//
// States: AVAILABLE -> RINGING (interact) -> COLLECTED (end of "clock4"); the level snapshot sets
// AVAILABLE or COLLECTED.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "contracts/world_interactable_contract.h"
#include "contracts/time_keeper_checkpoint.h"
#include "engine/scene/node3d.h"
#include "engine/scene/signal.h"
#include "mechanics/prop_sound_table.h"

namespace engine { class AudioPlayer3D; }

namespace woolbane {

class OriginalCinematicActor;

class OriginalTimeKeeper : public engine::Node3D, public WorldInteractableContract, public TimeKeeperCheckpoint {
public:
    static constexpr const char* TYPE_NAME = "OriginalTimeKeeper";
    enum class State { AVAILABLE, RINGING, COLLECTED };
    static constexpr const char* IDLE_CLIP = "clock1";
    static constexpr const char* RING_CLIP = "clock2";
    static constexpr const char* LOOP_CLIP = "clock3";
    static constexpr const char* END_CLIP = "clock4";
    static constexpr const char* WOLF_CLIP = "timekeeper_use";
    static constexpr int RING_LOOP_SOUND = 248;
    static constexpr double FRESH_CUE_TIME = -0.001;
    static constexpr float SOUND_MAX_DISTANCE = 25.0f;
    // Who may ring it: on the ground (or hardly above it), beside the clock's box.
    static constexpr float MAX_DROP = 0.15f;
    static constexpr float SIDE_MARGIN = 0.35f;
    static constexpr float REACH = 0.6f;
    static constexpr float HEIGHT_TOLERANCE = 0.5f;
    // The ground snap, after two physics steps.
    static constexpr int SNAP_DELAY_STEPS = 2;
    static constexpr float SNAP_RAY_ABOVE = 0.5f;
    static constexpr float SNAP_RAY_BELOW = 30.0f;
    static constexpr uint32_t GROUND_LAYER = 1;
    static constexpr const char* COLLISION_NAME = "ClockCollision";
    static constexpr const char* SOLID_CLASS = "TimeKeeper";
    static constexpr const char* MESSAGE = "Reloj secreto · +%d %s de bonificación";
    static constexpr const char* POINT = "punto";
    static constexpr const char* POINTS = "puntos";

    OriginalTimeKeeper();
    const char* type_name() const override { return TYPE_NAME; }
    // "level_id", "asset_directory", "sound_bank_path", "player_path" besides the Node3D settings.
    void apply_settings(const nlohmann::json& settings) override;

    std::string level_id = "lvl_01";
    std::string asset_directory = "assets/levels/lvl_01/models/37";
    std::string sound_bank_path = "assets/levels/lvl_01/data/ai_audio.json";
    std::string player_path = "../Player";

    // Emitted with the level id when the clock is taken.
    engine::Signal<const std::string&> collected;

    State state() const { return state_; }
    // The level snapshot's restore: COLLECTED when the progress holds this level's clock, else AVAILABLE.
    void set_state(State state);
    const std::string& clock_level() const override { return level_id; }
    void set_collected(bool collected) override { set_state(collected ? State::COLLECTED : State::AVAILABLE); }
    int phase() const { return phase_; }
    const std::string& clip() const { return clip_; }
    const engine::Aabb& model_bounds() const { return model_bounds_; }
    engine::Node* collision_root() const { return collision_.get(); }
    // The clock's collision file, or "" when the level id is not a plain folder name.
    static std::string solid_boxes_path(const std::string& level_id);
    // The wheel's message for an amount of points, translated.
    static std::string message(int amount);

    // --- WorldInteractableContract ---
    bool can_interact(WolfBody& wolf) override;
    bool interact(WolfBody& wolf) override;
    Kind kind() const override { return Kind::TIME_KEEPER; }

protected:
    void on_enter_tree() override;
    void physics_process(double delta) override;
    void process(double delta) override;

private:
    WolfBody* wolf() const;
    OriginalCinematicActor* model() const;
    void enter_clip(const char* clip);
    void loop_idle();
    void step_ringing(double delta);
    void next_phase();
    void snap_to_ground();
    void build_collision();

    State state_ = State::AVAILABLE;
    int phase_ = 0;
    std::string clip_ = IDLE_CLIP;
    double elapsed_ = 0.0;
    double previous_ = FRESH_CUE_TIME;
    engine::Aabb model_bounds_;
    PropSoundTable::Table sounds_;
    engine::WeakRef<engine::Node> wolf_;
    engine::WeakRef<engine::Node> model_;
    engine::WeakRef<engine::AudioPlayer3D> sound_;
    engine::WeakRef<engine::Node> collision_;
    std::vector<engine::Node*> bodies_;
    int snap_countdown_ = -1;
    bool entered_ = false;
};

}  // namespace woolbane
