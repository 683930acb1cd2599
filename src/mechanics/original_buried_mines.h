#pragma once
// OriginalBuriedMines: an invisible minefield (entity class 88). Its dangerous ground is its zones
// less its safe zones; the wolf or a free sheep stepping on it sets it off where it stands, and the
// blast reaches every blast target within 3 m. After the explosion's clip it stays quiet for 20 s.
// The mine detector asks it how far along a line the first danger lies.
//
// States: armed -> detonate_at -> exploding (clip "boom" of the explosion model, its cues) -> end of
// the clip -> cooldown 20 s -> armed. The wolf's respawn and a checkpoint restore re-arm it at once.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "contracts/buried_minefield.h"
#include "contracts/checkpoint_controller.h"
#include "data/game_space.h"
#include "engine/scene/node3d.h"
#include "models/clip_cue_tracker.h"

namespace engine { class AudioPlayer3D; }

namespace woolbane {

class OriginalBuriedMines : public engine::Node3D, public BuriedMinefield, public CheckpointController {
public:
    static constexpr const char* TYPE_NAME = "OriginalBuriedMines";
    static constexpr const char* CHECKPOINT_GROUP = "checkpoint_controllers";
    static constexpr const char* SHEEP_GROUP = "sheep_targets";
    static constexpr const char* BLAST_CLIP = "boom";
    static constexpr double COOLDOWN = 20.0;
    static constexpr float BLAST_REACH = 3.0f;          // horizontally
    static constexpr float BLAST_REACH_HEIGHT = 3.0f;
    static constexpr float MIN_FACING = 0.000001f;
    static constexpr float SOUND_RANGE = 50.0f;

    OriginalBuriedMines();
    const char* type_name() const override { return TYPE_NAME; }

    // "definition" (its snow.json record: zones, safe_zones), "assets" (the level's mines.json, whose
    // "explosion" names the explosion model's directory) and "sounds" (sound id -> file).
    void apply_settings(const nlohmann::json& settings) override;

    bool dangerous(const engine::Vec3& point) const;
    float distance_to_hazard(const engine::Vec3& origin, const engine::Vec3& facing, float limit) const override;
    void detonate_at(const engine::Vec3& point);
    void reset_field();
    nlohmann::json capture_world_state() const override { return nlohmann::json::object(); }
    void restore_world_state(const nlohmann::json&) override { reset_field(); }

    double clip_duration() const;

    nlohmann::json definition = nlohmann::json::object();
    nlohmann::json assets = nlohmann::json::object();
    nlohmann::json sounds = nlohmann::json::object();
    std::vector<GameSpace::WorldBox> zones;
    std::vector<GameSpace::WorldBox> safe_zones;
    bool exploding = false;
    double elapsed = 0.0;
    double cooldown = 0.0;
    engine::WeakRef<engine::Node> wolf;

protected:
    void on_enter_tree() override;
    void physics_process(double delta) override;

private:
    void read_record();
    void blast(const engine::Vec3& point);
    void play_cues(double time);
    bool in_reach(const engine::Node3D& target, const engine::Vec3& point) const;

    engine::WeakRef<engine::Node> explosion_;
    engine::AudioPlayer3D* sound_ = nullptr;
    ClipCueTracker cues_;
    bool entered_ = false;
};

}  // namespace woolbane
