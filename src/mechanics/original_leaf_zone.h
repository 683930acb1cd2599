#pragma once
// OriginalLeafZone: foliage of the level's wildlife file, of two kinds by `class_id`.
// - A leaf heap (54) crackles and scatters leaves when the wolf, a sheep or a bull moves through it
//   (inside its zone boxes, its outline and its radius), and wakes the creature that guards it.
//   A bull counts as moving only while it says it moves (BullContract::query_moved); a carried sheep
//   makes no noise of its own, its carrier does.
// - An ambient leaf (191) settles on the ground and drifts down near its place at random intervals.
// Both go back to their first state when the wolf respawns (reset_to_home).
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/rng.h"
#include "engine/scene/node3d.h"
#include "mechanics/prop_sound_table.h"

namespace engine { class AudioPlayer3D; }

namespace woolbane {

class OriginalCinematicActor;
class OriginalSpriteEmitter;

class OriginalLeafZone : public engine::Node3D {
public:
    static constexpr const char* TYPE_NAME = "OriginalLeafZone";
    static constexpr const char* HEAP_GROUP = "noisy_leaf_zones";
    static constexpr const char* SHEEP_GROUP = "sheep_targets";
    static constexpr int HEAP_CLASS = 54;
    static constexpr int AMBIENT_CLASS = 191;
    // The heap.
    static constexpr int LEAF_SOUND = 129;
    static constexpr float SOUND_MAX_DISTANCE = 35.0f;
    static constexpr float MOVE_THRESHOLD = 0.001f;   // metres in one step
    static constexpr float RAW_TO_METRES = 0.01f;
    static constexpr double LEAF_LIFE = 0.5;
    static constexpr double EMIT_PERIOD = 819.0 / 4096.0;
    static constexpr float LEAF_RISE_SPEED = -0.2f;   // the leaves sink
    static constexpr float LEAF_SPREAD = 0.1f;
    static constexpr float LEAF_SIZE_START = 0.4f;
    static constexpr float LEAF_SIZE_END = 0.9f;
    static constexpr int LEAF_SPRITES = 16;
    static constexpr float EMIT_HEIGHT = 1.0f;
    // The ambient leaf.
    static constexpr const char* FLY_CLIP = "fly";
    static constexpr float GROUND_RAY_ABOVE = 3.0f;
    static constexpr float GROUND_RAY_BELOW = 30.0f;
    static constexpr uint32_t GROUND_LAYER = 1;

    OriginalLeafZone();
    const char* type_name() const override { return TYPE_NAME; }
    // "definition" and "sounds" besides the Node3D settings.
    void apply_settings(const nlohmann::json& settings) override;

    // --- fields set before it enters ---
    nlohmann::json definition = nlohmann::json::object();
    nlohmann::json sounds = nlohmann::json::object();

    int class_id() const;
    bool is_heap() const { return class_id() == HEAP_CLASS; }
    // Forgets who was where; a grounded ambient leaf flies again; a heap drops its leaves and sound.
    void reset_to_home();

    // --- what tests and the level read ---
    const std::vector<engine::Vec2>& outline() const { return outline_; }
    OriginalSpriteEmitter* emitter() const;
    engine::AudioPlayer3D* sound() const;
    engine::Node* guardian() const { return guardian_.get(); }
    // The candidate that made noise in the last step (nullptr: none).
    engine::Node* last_noise_maker() const { return noise_maker_.get(); }
    bool grounded() const { return grounded_; }
    bool animating() const { return animating_; }
    double timer() const { return timer_; }
    const engine::Vec3& home() const { return home_; }
    engine::Rng rng;

    // Whether (x, z) lies inside a polygon of (x, z) points.
    static bool inside_outline(const std::vector<engine::Vec2>& outline, const engine::Vec2& point);

protected:
    void on_enter_tree() override;
    void physics_process(double delta) override;
    void process(double delta) override;

private:
    double number(const char* key, double fallback) const;
    // The heap.
    void enter_heap();
    void step_heap();
    bool makes_noise(engine::Node& candidate, const engine::Vec3& previous, const engine::Vec3& now) const;
    void rustle(const engine::Vec3& at);
    void show_leaf_frames();
    // The ambient leaf.
    void enter_ambient();
    void ground();
    void start_flight();
    void step_ambient(double delta);

    engine::WeakRef<engine::Node> wolf_;
    std::vector<engine::Vec2> outline_;
    engine::WeakRef<engine::Node> emitter_;
    engine::WeakRef<engine::Node> sound_;
    engine::WeakRef<engine::Node> guardian_;
    bool guardian_looked_up_ = false;
    engine::WeakRef<engine::Node> noise_maker_;
    std::map<const engine::Node*, engine::Vec3> last_seen_;
    engine::WeakRef<engine::Node> model_;
    engine::Vec3 home_{0.0f};
    bool grounded_ = false;
    bool animating_ = false;
    double timer_ = 0.0;
    double clip_time_ = 0.0;
    bool entered_ = false;
};

}  // namespace woolbane
