#pragma once
// OriginalElasticController: everything the elastic band does, child "ElasticController" of its item.
// Tied to one tree the band holds the wolf like a bungee cord ("one"): the wolf's motion goes through
// the one-anchor rule, it cannot fall into the void, and when it hangs far below the tree at the end
// of the band (or acted down there) the yo-yo return brings it back up. Strung between two trees
// ("strung") it is a slingshot: the wolf walks into it, stretches it and is shot back across when it
// jumps or holds the stretch; or it takes hold of the middle ("pulled"), walks back pulling it and
// lets go, and the band snaps, vibrates and shoots whatever stands where it passes.
//
// Modes: "item" (the band is the item) -> tie at a tree -> "one" -> a second tree -> "strung" ->
// take hold -> "pulled" -> let go -> "strung" -> untie one end -> "one" -> untie -> "item". The running
// motions (a flight, the return, the vibration) are records stepped from the physics step in a fixed
// order: measurement, return, flight, vibration, drawing, sound.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "contracts/inventory_record.h"
#include "contracts/wolf_motion_link.h"
#include "contracts/world_interactable_contract.h"
#include "engine/core/math.h"
#include "engine/scene/node3d.h"
#include "items/elastic_tuning_settings.h"

namespace engine {
class AudioPlayer3D;
class Camera;
class MeshInstance;
}

namespace woolbane {

class OriginalElasticItem;
class OriginalElasticTree;
class WolfBody;

class OriginalElasticController : public engine::Node3D, public WolfMotionLink, public WorldInteractableContract {
public:
    static constexpr const char* TYPE_NAME = "OriginalElasticController";
    static constexpr const char* NODE_NAME = "ElasticController";
    static constexpr const char* GROUP = "elastic_controllers";
    static constexpr const char* TREES_GROUP = "elastic_trees";
    static constexpr const char* PLAYER_GROUP = "player";
    static constexpr const char* BAND_NAME = "Band";
    static constexpr const char* STRETCH_SOUND_NAME = "StretchSound";
    static constexpr const char* SHOT_CAMERA_NAME = "ShotCamera";
    static constexpr const char* BAND_SHADER = "shaders/retro_opaque";
    static constexpr int CLASS_ID = 42;
    // Definition defaults.
    static constexpr double DEFAULT_MAX_LENGTH = 11.5;
    static constexpr double DEFAULT_FULL_CHARGE = 1.0;
    static constexpr double DEFAULT_MINIMUM_CHARGE = 0.0;
    static constexpr double DEFAULT_AUTOMATIC_HOLD = 1.0;
    static constexpr double DEFAULT_DISTANCE = 50.0;
    static constexpr double DEFAULT_HEIGHT = 5.0;
    static constexpr double DEFAULT_SPEED = 20.0;
    static constexpr double DEFAULT_RETURN_SPEED = 6.14;
    static constexpr double DEFAULT_SPRING = 1.0;
    static constexpr const char* DEFAULT_STRETCH_SOUND = "assets/levels/lvl_03/audio/284.wav";
    static constexpr const char* DEFAULT_SNAP_SOUND = "assets/levels/lvl_03/audio/235.wav";
    // Clips of the wolf.
    static constexpr const char* TIE_CLIP = "throw_place";
    static constexpr const char* TIE_END_CLIP = "throw_end";
    static constexpr const char* UNTIE_CLIP = "pickup_start";
    static constexpr const char* PULL_IDLE_CLIP = "elastic_pull_idle";
    static constexpr const char* PULL_MOVE_CLIP = "elastic_pull_move";
    static constexpr const char* CARRY_FALL_CLIP = "sheep_carry_fall";
    // Texts of the bank "lvl_03", list 0.
    static constexpr const char* TEXT_BANK = "lvl_03";
    static constexpr int TAKE_HOLD_TEXT = 59;
    static constexpr int LET_GO_TEXT = 60;
    // The band's geometry and rules.
    static constexpr float BAND_HEIGHT = 0.8f;            // the band is drawn this far above the handle
    static constexpr float RIBBON_WIDTH = 0.12f;
    static constexpr float LINE_HEIGHT_BAND = 1.6f;       // feet within this below the band line engage
    static constexpr float TAKE_HOLD_DISTANCE = 1.0f;
    static constexpr float PULL_RELEASE_DROP = 1.6f;      // a pulling wolf this far below the anchor lets go
    static constexpr float RETURN_DROP = 3.0f;            // a wolf this far below the anchor is returned
    static constexpr float AXIS_MIN_SQUARED = 0.0001f;
    static constexpr double AUTOMATIC_TENSION = 0.875;
    static constexpr double AIR_CONTROL = 0.25;           // an engaged wolf's horizontal speed in the air
    static constexpr double TENSION_FADE = 60.0 / 64.0;   // per second, of a strung band left alone
    static constexpr double STRETCH_SPEED = 0.5;          // faster than this away from the anchor stretches
    static constexpr double STRETCH_DOT = 0.01;
    static constexpr double SPRING_SPEED = 6.0;           // from this speed the pull follows the speed
    static constexpr double RECOIL = 0.2;
    static constexpr double MIN_RECOIL_SPEED = 0.01;
    // The one-anchor recoil of a moving wolf keeps its own size up to this; beyond it the recoil only
    // brings the wolf back to the limit (a still wolf far out would otherwise be thrown hundreds of
    // metres in one step).
    static constexpr double FREE_RECOIL = 0.5;
    static constexpr float GROUNDED_RISE = 0.5f;
    static constexpr float GROUNDED_DISTANCE = 0.15f;
    static constexpr double GROUND_PRESS = -0.01;
    static constexpr float MOVE_DEADZONE_SQUARED = 0.01f;
    static constexpr float PULL_FALL_LIMIT = 20.0f;        // the fastest a pulling wolf falls (m/s)
    // Launches.
    static constexpr float TARGET_HEIGHT = 1.28f;
    static constexpr float TARGET_RADIUS_SQUARED = 0.64f;
    static constexpr int FLIGHT_SUBSTEPS = 3;
    static constexpr float CAMERA_LOOK_RISE = 0.4f;
    static constexpr float FOCAL_HALF_HEIGHT = 384.0f;
    static constexpr float LANDED_FALL_SPEED = -1.0f;
    static constexpr int FLOOR_PROBE_WARMUP = 3;
    static constexpr uint32_t WORLD_LAYER = 1;
    // The vibration.
    static constexpr double VIBRATION_RATE = 8.192;
    static constexpr double VIBRATION_AMPLITUDE = 0.5;
    static constexpr double VIBRATION_DAMPING = 0.75;
    static constexpr double AMPLITUDE_UNITS = 4096.0;
    static constexpr float VIBRATION_DROP = 1.6f;
    // The return.
    static constexpr double RETURN_END = 1.25;            // the return runs to 1.25 × its duration
    static constexpr double MIN_RETURN_DURATION = 0.1;
    static constexpr int LANDING_DIRECTIONS = 12;
    static constexpr float LANDING_RADIUS_STEP = 0.4f;
    static constexpr int LANDING_RADII = 6;
    static constexpr float LANDING_FOOT_OFFSET = 0.3f;
    static constexpr float LANDING_RAY_ABOVE = 2.0f;
    static constexpr float LANDING_RAY_LENGTH = 4.0f;
    static constexpr float LANDING_MIN_NORMAL_Y = 0.6f;
    static constexpr float LANDING_MAX_BELOW = 0.6f;
    static constexpr float LANDING_LIFT = 0.03f;
    // Sounds.
    static constexpr float STRETCH_MAX_DISTANCE = 25.0f;
    static constexpr float STRETCH_VOLUME_DB = -3.0f;
    static constexpr double STRETCH_MIN_TENSION = 0.01;
    // The trip measurement.
    static constexpr float TRIP_FALL_SPEED = 0.1f;
    static constexpr float TRIP_LANDED_DROP = 0.15f;

    enum class Mode { Item, One, Strung, Pulled };
    static const char* mode_name(Mode mode);

    struct Projection {
        bool inside = false;
        float distance = 0.0f;
        int side = 1;
        engine::Vec3 foot{0.0f};
    };
    struct TensionResult {
        engine::Vec3 step{0.0f};
        bool over = false;
    };
    struct Flight {
        engine::WeakRef<engine::Node> target;
        engine::Vec3 start{0.0f};
        engine::Vec3 direction{0.0f};
        double travelled = 0.0;
        double charge = 0.0;
        double distance = 0.0;
        double height = 0.0;
        bool physics = false;
        bool ignore_wolf = false;
    };
    struct Retract {
        engine::Vec3 start{0.0f};
        double time = 0.0;
        double duration = 0.0;
        engine::Vec3 landing{0.0f};
    };
    struct Vibration {
        engine::Vec3 from{0.0f};
        engine::Vec3 to{0.0f};
        double t = 0.0;
        double rate = VIBRATION_RATE;
        double amp = VIBRATION_AMPLITUDE;
    };
    struct PendingShot {
        engine::Vec3 amount{0.0f};
        double ratio = 0.0;
    };
    struct TripMeasurement {
        double elapsed = 0.0;
        double descent = 0.0;
        double interaction = 0.0;
        double return_time = 0.0;
        bool return_started = false;
        bool interrupted = false;
    };
    struct FlightProfile {
        double distance = 0.0;
        double height = 0.0;
    };

    OriginalElasticController();
    ~OriginalElasticController() override;
    const char* type_name() const override { return TYPE_NAME; }

    // --- set before attachment ---
    OriginalElasticItem* item = nullptr;
    nlohmann::json definition = nlohmann::json::object();

    // --- the ten tuning values ---
    double max_length = DEFAULT_MAX_LENGTH;
    double two_anchor_max_length = DEFAULT_MAX_LENGTH;
    double full_charge_threshold = DEFAULT_FULL_CHARGE;
    double minimum_launch_charge = DEFAULT_MINIMUM_CHARGE;
    double automatic_launch_hold = DEFAULT_AUTOMATIC_HOLD;
    double projection_distance = DEFAULT_DISTANCE;
    double projection_height = DEFAULT_HEIGHT;
    double projection_speed = DEFAULT_SPEED;
    double return_speed = DEFAULT_RETURN_SPEED;
    double spring_strength = DEFAULT_SPRING;

    // --- state ---
    Mode mode = Mode::Item;
    std::string mode_text() const { return mode_name(mode); }
    OriginalElasticTree* tree_a() const;
    OriginalElasticTree* tree_b() const;
    engine::Node* wolf_node() const { return wolf_.get(); }
    void bind_wolf(engine::Node* wolf);
    bool pulling = false;
    bool engaged = false;
    int engaged_side = 0;
    double tension = 0.0;
    double hold_time = 0.0;
    engine::Vec3 handle{0.0f};
    std::optional<Flight> flight;
    std::optional<Retract> retract;
    std::optional<Vibration> vibration;
    std::optional<PendingShot> pending_shot;
    bool stretch_requested = false;
    bool interacting = false;
    std::optional<TripMeasurement> measurement;
    std::optional<TripMeasurement> last_measurement;
    InventoryRecord inventory_record;
    bool motion_running() const { return flight || retract || vibration; }
    engine::MeshInstance* band() const;
    engine::AudioPlayer3D* stretch_player() const;
    engine::Camera* shot_camera() const;
    std::string stretch_sound() const;
    std::string snap_sound() const;

    // --- ties ---
    bool has_anchor(const OriginalElasticTree* tree) const;
    bool accepts_tree(const OriginalElasticTree* tree, engine::Node& actor) const;
    bool tree_action(OriginalElasticTree& tree, engine::Node& actor);
    void tie_first(OriginalElasticTree& tree, engine::Node& actor);
    std::optional<Projection> project(const engine::Vec3& point) const;

    // --- taking hold (WorldInteractableContract) ---
    bool can_interact(WolfBody& wolf) override;
    bool interact(WolfBody& wolf) override;
    std::optional<std::string> action_label(WolfBody& wolf) override;

    // --- the wolf's motion (WolfMotionLink) ---
    void step_pull(WolfBody& wolf, double delta) override;
    bool modify_move(WolfBody& wolf, double delta) override;
    bool protects_from_void(const WolfBody& wolf) const override;
    void cancel_motion() override;
    TensionResult apply_tension(const engine::Vec3& amount, const engine::Vec3& velocity, double delta, bool one);

    // --- ending and checkpoints ---
    void reset_item();
    void on_respawn();
    nlohmann::json capture_state() const;
    void restore_saved_state(const nlohmann::json& record);

    // --- launches, the vibration and the return ---
    void release_pull();
    engine::Node* find_launch_target(const engine::Vec3& point) const;
    FlightProfile projection_for(const engine::Node* target) const;
    void start_launch(engine::Node* target, const engine::Vec3& amount, double ratio);
    void finish_launch();
    void start_vibration(const engine::Vec3& from, const engine::Vec3& midpoint);
    void start_retract(WolfBody& wolf);
    engine::Vec3 safe_return_landing(WolfBody& wolf, const engine::Vec3& end) const;
    void play_snap();
    void update_stretch_audio();
    void draw_band();
    void measure_trip(double delta);

    // --- tuning ---
    TuningRecord tuning_values() const;
    void apply_tuning(const TuningRecord& values);

    // The whole physics step (also called by the benches and tests).
    void physics_process(double delta) override;

protected:
    void on_ready() override;
    void on_exit_tree() override;

private:
    void read_definition();
    void make_band();
    WolfBody* bound_wolf() const;
    bool is_bound(const engine::Node& actor) const;
    engine::Vec3 midpoint() const;
    void step_retract(double delta);
    void step_flight(double delta);
    void step_vibration(double delta);
    void finish_retract(WolfBody& wolf);
    void own_motion(bool owned);
    void own_pull(bool owned);
    void take_record_from(engine::Node& actor);
    InventoryRecord fresh_record() const;
    bool grounded_rider(const WolfBody& wolf) const;

    engine::WeakRef<engine::Node> wolf_;
    engine::WeakRef<engine::Node> tree_a_;
    engine::WeakRef<engine::Node> tree_b_;
    engine::WeakRef<engine::Node> band_;
    engine::WeakRef<engine::Node> stretch_player_;
    engine::WeakRef<engine::Node> shot_camera_;
    engine::WeakRef<engine::Node> previous_camera_;
    bool previous_lock_ = false;
    float pull_fall_speed_ = 0.0f;   // a pulling wolf's speed of fall in the air
    bool ribbon_built_ = false;
};

}  // namespace woolbane
