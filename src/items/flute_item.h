#pragma once
// FluteItem: the flute that charms the sheepdog. Held by the wolf standing on the floor, the use key
// starts its looped tune: the wolf walks slowly while it plays, notes float from the wolf towards the
// nearest guard, every guard within the flute's radius is charmed (renewed every step), and a noise
// pulse every 0.1 s wakes the bulls around it (guards do not hear it as noise). Jumping, running,
// leaving the floor, the use key again, a cinematic lock or a death stops the tune. Its rules come from
// the flute's own rules file with the level's "flute.json" laid over it key by key.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "contracts/detection_report.h"
#include "engine/core/rng.h"
#include "items/game_item.h"

namespace engine {
class Sprite3D;
class Texture;
}

namespace woolbane {

class OriginalCinematicActor;

class FluteItem : public GameItem, public DetectionSource {
public:
    static constexpr const char* TYPE_NAME = "FluteItem";
    static constexpr int CLASS_ID = 41;
    static constexpr int TEXT_LIST = 42;
    static constexpr const char* DEFAULT_SCENE = "assets/items/flute/worn";
    static constexpr const char* DEFAULT_SOURCE_LEVEL = "lvl_04";
    static constexpr const char* RULES_PATH = "assets/items/flute/rules.json";
    static constexpr const char* LEVEL_RULES_PATTERN = "assets/levels/%s/data/flute.json";
    static constexpr const char* ICON_PATH = "assets/ui/inventory/icon_41.png";
    static constexpr const char* MODEL_NAME = "FluteModel";
    static constexpr const char* LYING_CLIP = "objet";
    static constexpr const char* HELD_CLIP = "link";
    // Rules and their defaults.
    static constexpr const char* DEFAULT_SOUND = "assets/items/flute/flute_tune.wav";
    static constexpr float DEFAULT_DULO_RADIUS = 3.0f;
    static constexpr float DEFAULT_WOLF_SPEED = 2.0f;
    static constexpr float DEFAULT_NOISE_RADIUS = 6.0f;
    static constexpr double DEFAULT_NOTE_INTERVAL = 2730.0 / 4096.0;
    static constexpr double NOISE_INTERVAL = 0.1;
    // A timer this close to zero has run out (fixed steps of 1/60 s add up to 0.1 s only nearly).
    static constexpr double TIMER_EPSILON = 1e-9;
    // The wolf's walk while playing.
    static constexpr float MIN_DIRECTION_SQUARED = 0.01f;
    static constexpr float GRAVITY = 29.0f;
    static constexpr float MAX_FALL_SPEED = 20.0f;
    // The notes.
    static constexpr double NOTE_LIFE = 4.0;
    static constexpr double NOTE_FADE_RATE = 2.0;        // opacity per second left
    static constexpr double NOTE_RISE = 0.75 / 16.0;     // m/s of rise per second of age
    static constexpr float NOTE_START_WIDTH = 0.06f;
    static constexpr float NOTE_END_WIDTH = 0.4f;
    static constexpr float NOTE_HEIGHT = 1.1f;
    static constexpr float NOTE_AHEAD = 0.6f;
    static constexpr float NOTE_JITTER = 0.1f;
    static constexpr float NOTE_GUARD_RANGE_SQUARED = 400.0f;

    explicit FluteItem(std::string name = "Flute");
    const char* type_name() const override { return TYPE_NAME; }

    // --- fields set by the builder before attachment ---
    std::string original_scene = DEFAULT_SCENE;
    std::string source_level = DEFAULT_SOURCE_LEVEL;

    // --- the rules as read (defaults where a key is missing or bad) ---
    const nlohmann::json& rules() const { return rules_; }
    float dulo_radius() const { return dulo_radius_; }
    float wolf_speed() const { return wolf_speed_; }
    float noise_radius() const { return noise_radius_; }
    double note_interval() const { return note_interval_; }
    const std::string& sound_path() const { return sound_path_; }
    double note_time() const { return note_time_; }
    double noise_time() const { return noise_time_; }
    size_t note_count() const { return notes_.size(); }
    // The drift (m/s) of the newest note; zero without notes.
    engine::Vec3 last_note_drift() const { return notes_.empty() ? engine::Vec3(0.0f) : notes_.back().drift; }
    OriginalCinematicActor* original_visual() const;

    ItemUseResult use_item(engine::Node& actor) override;
    bool step_player(WolfBody& wolf, double delta) override;
    void deactivate() override;
    // Every guard within the radius of the flute is charmed.
    void attract_guards();
    void equip_to(engine::Node& actor) override;
    void prepare_held_visual() override;
    void update_held_position() override;
    std::optional<engine::Transform> attachment_transform(engine::Node& actor) const override;
    void sync_held_pose() override;
    void reload_localization() override;
    void item_step(double delta) override;

    // --- DetectionSource ---
    std::optional<DetectionReport> detection_report() const override;

    // "original_scene", "source_level" besides the item's fields.
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_ready() override;

private:
    struct Note {
        engine::WeakRef<engine::Sprite3D> sprite;
        engine::Vec3 position{0.0f};
        engine::Vec3 drift{0.0f};
        double age = 0.0;
    };

    void read_rules();
    void pose(const char* clip);
    void pulse_noise();
    void spawn_note();
    void age_notes(double delta);
    // The holder when it is the wolf.
    WolfBody* wolf_holder() const;

    nlohmann::json rules_ = nlohmann::json::object();
    float dulo_radius_ = DEFAULT_DULO_RADIUS;
    float wolf_speed_ = DEFAULT_WOLF_SPEED;
    float noise_radius_ = DEFAULT_NOISE_RADIUS;
    double note_interval_ = DEFAULT_NOTE_INTERVAL;
    std::string sound_path_ = DEFAULT_SOUND;
    std::vector<std::shared_ptr<engine::Texture>> note_frames_;
    std::vector<Note> notes_;
    uint64_t notes_spawned_ = 0;
    double note_time_ = 0.0;
    double noise_time_ = 0.0;
    engine::Rng random_;
    engine::WeakRef<engine::Node> original_visual_;
};

}  // namespace woolbane
