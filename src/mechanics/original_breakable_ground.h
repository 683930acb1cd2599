#pragma once
// OriginalBreakableGround: a slab of snow or ice that gives way (entity classes 76 and 77). Thin ice
// (76) breaks under a weight resting on it (an ice cube, a snowball, a free sheep or a lying item, never
// the wolf), loses its collision at once and stays broken across respawns; a crust (77) breaks when a
// blast reaches it, stays solid until its clip ends and is whole again after a respawn.
//
// States: whole -> break_ground (weight on 76, blast on 77) -> breaking (clip "explod1", its cues)
// -> end of the clip -> broken. A respawn mends class 77 only; a checkpoint restore sets either.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "contracts/blast_target.h"
#include "contracts/checkpoint_controller.h"
#include "data/game_space.h"
#include "engine/scene/node3d.h"
#include "mechanics/prop_sound_table.h"
#include "models/clip_cue_tracker.h"

namespace engine { class AudioPlayer3D; }

namespace woolbane {

class OriginalBreakableGround : public engine::Node3D, public BlastTarget, public CheckpointController {
public:
    static constexpr const char* TYPE_NAME = "OriginalBreakableGround";
    static constexpr const char* GROUP = "breakable_ground";
    static constexpr const char* CHECKPOINT_GROUP = "checkpoint_controllers";
    static constexpr int THIN_ICE_CLASS = 76;     // breaks under weight
    static constexpr int CRUST_CLASS = 77;        // breaks in a blast
    static constexpr const char* WHOLE_CLIP = "stand0";
    static constexpr const char* BREAK_CLIP = "explod1";
    static constexpr float WEIGHT_TEST_INSET = 0.01f;    // below the top face
    static constexpr float WEIGHT_TEST_HEIGHT = 0.21f;
    static constexpr float SOUND_RANGE = 50.0f;
    static constexpr const char* WEIGHT_GROUPS[4] = {"ice_cubes", "snowballs", "sheep_targets", "game_items"};

    OriginalBreakableGround();
    const char* type_name() const override { return TYPE_NAME; }

    // "definition" (its record of snow.json: class_id, class_name, res, directory, boxes) and, in
    // place of the level's ai_audio.json, "sounds".
    void apply_settings(const nlohmann::json& settings) override;

    void break_ground();
    void on_blast(const engine::Vec3& origin) override;
    void reset_ground();
    // {"broken"}: a slab whose clip still runs counts as broken.
    nlohmann::json capture_world_state() const override;
    void restore_world_state(const nlohmann::json& record) override;

    // Whether any shape of its body is still on (the change lands at the end of the physics step).
    bool collision_enabled() const;
    // The first candidate resting on the slab, or nullptr.
    engine::Node* weight_on_top() const;
    double clip_duration() const;

    nlohmann::json definition = nlohmann::json::object();
    int class_id = THIN_ICE_CLASS;
    bool breaking = false;
    bool broken = false;
    double elapsed = 0.0;
    GameSpace::WorldBox bounds;   // the first box, in the slab's frame
    PropSoundTable::Table sounds;

protected:
    void on_enter_tree() override;
    void physics_process(double delta) override;

private:
    void pose(const char* clip, double time);
    void set_collision(bool on);
    void play_cues(double time);

    engine::WeakRef<engine::Node> model_;
    engine::WeakRef<engine::Node> body_;
    engine::AudioPlayer3D* sound_ = nullptr;
    ClipCueTracker cues_;
    bool sounds_given_ = false;
    bool entered_ = false;
};

}  // namespace woolbane
