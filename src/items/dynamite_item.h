#pragma once
// DynamiteItem: the stick of dynamite, the item that destroys. The wolf throws it down at its feet;
// the fuse burns for `fuse_seconds` with sparks and a hissing loop; then the stick explodes with the
// explosion model and its sounds, a loud noise heard 30 m away, and a blast that reaches everything
// within 3 m around and 2 m up or down. Three seconds after the explosion the stick lies at home
// again, ready to be taken. Its sounds and spark pictures are always level 01's.
//
// States: "idle" (at home, held or stored) -> a use -> "lit" (on the ground, fuse burning) -> fuse at
// 0 -> "explosion" (clip "boom") -> clip end -> "respawn" (hidden, 3 s) -> restore -> "idle" at home.
#include <map>
#include <memory>
#include <string>

#include "engine/scene/node.h"
#include "items/game_item.h"

namespace woolbane {

class OriginalCinematicActor;
class OriginalSpriteEmitter;

class DynamiteItem : public GameItem {
public:
    static constexpr const char* TYPE_NAME = "DynamiteItem";
    static constexpr int CLASS_ID = 2;
    static constexpr int PHYSICS_PRIORITY = 200;   // a blast comes after everything else has moved
    static constexpr const char* DEFAULT_SCENE = "assets/items/dynamite/worn";
    static constexpr const char* EXPLOSION_SCENE = "assets/items/dynamite/explosion/worn";
    static constexpr const char* EFFECTS_FILE = "assets/levels/lvl_01/data/effects.json";
    static constexpr const char* MECHANICS_FILE = "assets/levels/lvl_01/data/mechanics.json";
    static constexpr const char* SPARK_SHEET = "fuse";
    static constexpr int DEFAULT_FUSE_SOUND = 98;
    // Clips of the stick, the explosion and the wolf's throw.
    static constexpr const char* LYING_CLIP = "objet";
    static constexpr const char* HELD_CLIP = "link";
    static constexpr const char* LIT_CLIP = "stand1";
    static constexpr const char* BOOM_CLIP = "boom";
    static constexpr const char* THROW_PLACE_CLIP = "throw_place";
    static constexpr const char* THROW_END_CLIP = "throw_end";
    static constexpr const char* REFUSED_CLIP = "placement_refused";
    // Node names of the stick, the explosion and the sparks.
    static constexpr const char* STICK_NAME = "Stick";
    static constexpr const char* EXPLOSION_NAME = "Explosion";
    static constexpr const char* SPARKS_NAME = "Sparks";
    // Tuning.
    static constexpr double DEFAULT_FUSE_SECONDS = 5.0;
    static constexpr double SPARK_FRAME_SECONDS = 0.5;   // the spark picture changes every half second
    static constexpr int SPARK_SPRITES = 3;
    static constexpr float SPARK_HEIGHT = 0.5f;
    // The sparks spit from the fuse: short-lived, small, rising slowly.
    static constexpr double SPARK_LIFE = 0.35, SPARK_PERIOD = 0.12;
    static constexpr float SPARK_RISE = 0.5f, SPARK_SPREAD = 0.3f, SPARK_SIZE_START = 0.12f, SPARK_SIZE_END = 0.3f;
    static constexpr float LIT_LIFT = 0.02f;             // a lit stick lies this far above its point
    static constexpr float PROBE_BASE_LIFT = 0.005f;     // the probe's spot lies this far above the ground
    static constexpr double RESPAWN_SECONDS = 3.0;
    static constexpr float NOISE_RADIUS = 30.0f;
    static constexpr float BLAST_RADIUS = 3.0f;          // horizontally
    static constexpr float BLAST_HEIGHT = 2.0f;          // up or down
    static constexpr double FRESH_CLIP_TIME = -0.001;
    static constexpr double TIME_EPSILON = 1e-6;         // step times that sum to the fuse reach it

    enum class State { Idle, Lit, Explosion, Respawn };
    static const char* state_name(State state);

    explicit DynamiteItem(std::string name = "Dynamite");
    const char* type_name() const override { return TYPE_NAME; }

    // --- fields set by the builder before attachment ---
    double fuse_seconds = DEFAULT_FUSE_SECONDS;
    std::string original_scene = DEFAULT_SCENE;

    // --- what the stick is now ---
    State state() const { return state_; }
    bool respawning() const override { return state_ != State::Idle; }
    std::string state_text() const { return state_name(state_); }
    double fuse() const { return fuse_; }
    double elapsed() const { return elapsed_; }
    OriginalCinematicActor* actor_visual() const;
    OriginalCinematicActor* explosion() const;
    OriginalSpriteEmitter* sparks() const;
    const std::map<int, std::string>& sounds() const { return sounds_; }
    int sound_id() const { return sound_id_; }

    // --- the item's operations ---
    void equip_to(engine::Node& actor) override;
    // Throws the stick down at the wolf's feet and lights it there (two staged actions); refused
    // unless it lies idle, the actor is the wolf on the floor, the wolf may set items down and there
    // is a spot at its feet. The answer is whether the throw began.
    ItemUseResult use_item(engine::Node& actor) override;
    void restore() override;
    bool follows_ground_support() const override;
    void item_step(double delta) override;
    // In the wolf's paw (the hand rule).
    void update_held_position() override;
    std::optional<engine::Transform> attachment_transform(engine::Node& actor) const override;
    void prepare_held_visual() override;

    // Lights the stick at a point (the ground under it), riding `support` when that moves.
    void ignite(const engine::Vec3& point, engine::Node* support = nullptr);
    // The blast: the noise, and on_blast on everything within reach.
    void explode();

    // "fuse_seconds", "original_scene" besides the item's fields.
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_ready() override;

private:
    // The state steps; their entries are ignite, explode, enter_respawn and restore.
    void step_lit(double delta);
    void step_explosion(double delta);
    void step_respawn(double delta);
    void enter_respawn();

    void read_level_data();
    void pose_stick(const char* clip);
    void make_noise_and_blast();

    State state_ = State::Idle;
    double fuse_ = DEFAULT_FUSE_SECONDS;
    double elapsed_ = 0.0;
    double previous_time_ = FRESH_CLIP_TIME;
    std::map<int, std::string> sounds_;
    int sound_id_ = DEFAULT_FUSE_SOUND;
    engine::WeakRef<engine::Node> actor_visual_;
    engine::WeakRef<engine::Node> explosion_;
    engine::WeakRef<engine::Node> sparks_;
};

}  // namespace woolbane
