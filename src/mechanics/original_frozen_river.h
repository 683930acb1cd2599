#pragma once
// OriginalFrozenRiver ("FrozenRiverController"): an icy river whose current carries ice floes and the
// frozen wolf along its nodes to a crane, which lifts each out and sets it on the shore. A floe is let
// into the river every 10 s while the crane is free; the wolf's water mode hands the river the wolf
// when it freezes in its water. Floes set ashore are ordinary sliding ice blocks until a later release
// takes them back.
//
// A floe: hidden -> drifting -> waiting at the last node -> on the crane -> ashore -> released again.
// The wolf: frozen in the water -> drifting -> waiting -> on the crane (controls locked, the crane's
// camera) -> ashore in its shore block while the crane finishes -> free when the crane's cycle ends.
// The crane's six clips: "catch" (then the hook attaches), "catch1", "move", "put" (then the cargo is
// dropped), "put1", "back" (then the crane is free); the wolf's are "catch", "catch1", "move3",
// "put3", "put3a", "back3".
//
// [SECTION] set-up       the file, the crane, the river model, the floes, the sounds
// [SECTION] cargo        contains, owns, register_actor, moving one actor and the queue
// [SECTION] crane        taking, stepping, the hook, the drop, the camera
// [SECTION] reset        the wolf's respawn
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "contracts/frozen_river_contract.h"
#include "mechanics/frozen_river_record.h"
#include "mechanics/prop_sound_table.h"
#include "engine/scene/node.h"

namespace engine { class AudioPlayer3D; }

namespace woolbane {

class OriginalCinematicActor;
class OriginalSlidingIce;
class WolfContract;

class OriginalFrozenRiver : public engine::Node, public FrozenRiverContract {
public:
    static constexpr const char* TYPE_NAME = "OriginalFrozenRiver";
    static constexpr const char* NODE_NAME = "FrozenRiverController";
    static constexpr const char* DATA_FILE = "frozen_river.json";
    static constexpr const char* SOUND_BANK = "ai_audio.json";
    static constexpr const char* CRANE_NODE = "Crane_%lld";
    static constexpr const char* RIVER_NODE = "FrozenRiver_%lld";
    static constexpr const char* FLOE_NODE = "SlidingIceCube_%lld";
    static constexpr int PHYSICS_PRIORITY = 150;
    // --- the river ---
    static constexpr double RELEASE_SECONDS = 10.0;
    static constexpr float FLOE_DEPTH = 1.1f;            // a released floe starts this far under the water line
    static constexpr float DRIFT_SPEED = 1.5f;           // m/s
    static constexpr float DRIFT_TURN = 8.0f / 4096.0f * engine::TAU * 60.0f;   // rad/s (8/4096 turn per 1/60 s)
    static constexpr float ARRIVAL = 0.5f;               // within this of its node an actor has reached it
    // --- the crane ---
    static constexpr int HOOK_JOINT = 13;
    static constexpr float HOOKED_FLOE_TURN = -341.0f / 4096.0f * engine::TAU;
    static constexpr engine::Vec3 WOLF_DROP{1.4f, 0.0f, -3.16f};
    static constexpr engine::Vec3 FLOE_DROP{-2.79f, 0.0f, -2.06f};
    static constexpr const char* IDLE_CLIP = "stand";
    static constexpr const char* FLOE_DRIFT_CLIP = "stand1";
    static constexpr const char* FLOE_ASHORE_CLIP = "stand2";
    static constexpr int HOOK_STAGE = 0, DROP_STAGE = 3, LAST_STAGE = 5;   // the clip after which each happens
    static constexpr std::array<const char*, 6> WOLF_CLIPS{"catch", "catch1", "move3", "put3", "put3a", "back3"};
    static constexpr std::array<const char*, 6> FLOE_CLIPS{"catch", "catch1", "move", "put", "put1", "back"};
    static constexpr int HUM_SOUND = 292;
    static constexpr float HUM_DB = -5.0f;
    static constexpr float SOUND_RANGE = 50.0f;      // the characters' distance gain
    static constexpr float SOUND_REFERENCE = 2.0f;
    static constexpr double MIN_CLIP_SECONDS = 1.0 / 60.0;   // a missing clip still ends
    static constexpr double TIME_TOLERANCE = 1e-6;           // sums of 1/60 s fall a little short

    struct Cargo {
        engine::WeakRef<engine::Node> actor;
        int node = 0;          // the node it heads for
        bool physics = false;  // its own physics step when it was taken
        bool waiting = false;  // taken by the crane
    };

    OriginalFrozenRiver();
    const char* type_name() const override { return TYPE_NAME; }

    // "data" (frozen_river.json) and "sounds" (the sound bank) stand in for the level's files.
    void apply_settings(const nlohmann::json& settings) override;

    bool contains(const engine::Vec3& point) const override;
    bool owns(const engine::Node& actor) const override;
    bool register_actor(engine::Node& actor) override;
    void reset();

    // --- settings ---
    nlohmann::json data;     // null: read from the level
    nlohmann::json sounds;   // null: read from the level

    // --- state ---
    FrozenRiverRecord record;
    PropSoundTable::Table sound_table;
    std::vector<Cargo> cargo;
    std::vector<engine::WeakRef<engine::Node>> floes;
    double floe_timer = 0.0;
    engine::WeakRef<engine::Node> crane;
    engine::WeakRef<engine::Node> crane_cargo;
    std::array<std::string, 6> crane_clips;
    int stage = 0;
    double crane_time = 0.0;
    bool hook_attached = false;
    bool saved_lock = false;
    // The cargo's collision layer and mask, saved when the hook takes it; none before.
    std::optional<std::pair<uint32_t, uint32_t>> saved_collision;
    engine::AudioPlayer3D* cue_player = nullptr;
    engine::AudioPlayer3D* hum_player = nullptr;
    engine::WeakRef<engine::Node> shot;

protected:
    void on_enter_tree() override;
    void physics_process(double delta) override;

private:
    // [SECTION] set-up
    void set_up();
    void hide_floe(OriginalSlidingIce& floe);
    void release_floe();
    engine::Node* wolf_node() const;
    WolfContract* wolf() const;
    OriginalCinematicActor* crane_model() const;
    // [SECTION] cargo
    void move_cargo(Cargo& c, double delta);
    Cargo* cargo_of(const engine::Node* actor);
    // [SECTION] crane
    void take(Cargo& c);
    void step_crane(double delta);
    void idle_crane();
    void place_on_hook();
    void drop();
    void end_cycle();
    double clip_seconds(const std::string& clip) const;
    void play_cues(const std::string& clip, double previous, double now);
    void open_camera();
    void close_camera();
    void restore_collision();

    bool entered_ = false;
};

}  // namespace woolbane
