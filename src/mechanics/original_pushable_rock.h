#pragma once
// OriginalPushableRock: a heavy round rock (entity class 16) that the wolf rolls along world x or z by
// walking into it with the action key held, only inside its push zones. It falls off edges and crushes
// the wolf when it comes down on it, rests on seesaw boards and is thrown by them, and asks for the
// level's rolling-rock movie when it reaches its trigger area. A character body with a sphere of its
// radius, in "world_interactables" and "pushable_rocks".
//
// A rock is in one of these states, tested in this order each physics step: driven by a movie
// (`movie_active`), flying (`arc`), pushed (`pushing_actor`, moved by step_pusher inside the wolf's
// step), resting on a seesaw (`seesaw_support`) or free (falling or on the ground).
//
// [SECTION] set-up        the record, the body, the model and sounds, home
// [SECTION] pushing       can_interact, interact, step_pusher, stop_push, allows_position
// [SECTION] physics step  flight, free fall, crushing, landings, the movie trigger
// [SECTION] seesaws       rest_on_seesaw, launch, reset_to_home
// [SECTION] the rock movie what the rolling-rock movie starts from and hands back
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "contracts/crushing_rock_contract.h"
#include "contracts/flight_arc.h"
#include "contracts/rock_movie_actor.h"
#include "contracts/rolling_rock_contract.h"
#include "contracts/seesaw_rider.h"
#include "contracts/wolf_motion_link.h"
#include "contracts/world_interactable_contract.h"
#include "data/game_space.h"
#include "engine/physics/character_body.h"

namespace engine { class AudioPlayer3D; }

namespace woolbane {

class OriginalPushableRock : public engine::CharacterBody,
                             public WolfMotionLink,
                             public CrushingRockContract,
                             public WorldInteractableContract,
                             public SeesawRider,
                             public RockMovieActor,
                             public RollingRockContract {
public:
    static constexpr const char* TYPE_NAME = "OriginalPushableRock";
    static constexpr float DEFAULT_RADIUS = 0.85f;
    static constexpr float FLOOR_SNAP = 0.4f;
    static constexpr uint32_t WORLD_LAYER = 1;
    // --- the push ---
    static constexpr const char* ACTION = "action";
    static constexpr const char* PUSH_START = "push_start";
    static constexpr const char* PUSH_LOOP = "push_loop";
    static constexpr const char* PUSH_END = "push_end";
    static constexpr float REACH = 0.7f;             // beyond the radius, in x and z
    static constexpr float REACH_HEIGHT = 1.5f;
    static constexpr float PUSH_SPEED = 1.5f;
    static constexpr float PUSH_ACCELERATION = 8.0f;
    static constexpr float WOLF_GRAVITY = 29.0f;
    static constexpr float WOLF_MAX_FALL = 20.0f;
    static constexpr float MIN_ROLL = 0.00001f;
    // --- the fall and the flight ---
    static constexpr double FLIGHT_TIME = 1.024;
    static constexpr float FALL_RATE = 40.0f;
    static constexpr float MIN_FALL = 2.0f, MAX_FALL = 30.0f;
    static constexpr float SEESAW_GAP = 0.6f;        // the support ends this far off the board
    static constexpr float LANDING_NORMAL_Y = 0.1f;
    static constexpr double LOUD_FALL = 0.5;         // the landing sound after a longer fall
    // --- crushing ---
    static constexpr float CRUSH_INSET = 0.3f;
    static constexpr float CRUSH_MIN_SIZE = 0.01f;
    static constexpr float CRUSH_EXTRA_HEIGHT = 1.0f;
    static constexpr int CRUSH_MAX_BODIES = 64;

    OriginalPushableRock();
    ~OriginalPushableRock() override;
    const char* type_name() const override { return TYPE_NAME; }

    // "definition" (the rock record), "visual_scene", "sound_path" and "impact_sound_path".
    void apply_settings(const nlohmann::json& settings) override;

    // [SECTION] pushing
    bool can_interact(WolfBody& wolf) override;
    bool interact(WolfBody& wolf) override;
    void step_pusher(WolfBody& wolf, double delta) override;
    void stop_push(bool animate) override;
    virtual bool allows_position(const engine::Vec3& point) const;
    // The push direction toward the rock from `offset` (rock − wolf); zero when there is none.
    virtual engine::Vec3 push_direction_for(const engine::Vec3& offset) const;

    // [SECTION] physics step
    // Kills the wolf when it lies under the rock's path from `previous` to `target`.
    void crush_objects_below(const engine::Vec3& previous, const engine::Vec3& target);
    bool try_native_cinematic();
    float bottom() const override { return global_position().y - radius; }

    // [SECTION] seesaws
    SeesawRider::Kind seesaw_kind() const override { return SeesawRider::Kind::ROCK; }
    bool ignored_by_seesaws() const override { return arc.has_value(); }
    bool in_seesaw_flight() const override { return arc.has_value(); }
    engine::Vec3 seesaw_position() const override { return global_position(); }
    engine::Vec3 seesaw_velocity() const override { return velocity; }
    bool seesaw_on_floor() const override { return is_on_floor(); }
    float feet_height() const override { return bottom(); }
    float landed_speed() const override { return landed_speed_; }
    void clear_landed_speed() override { landed_speed_ = 0.0f; }
    void rest_on_seesaw(engine::Node& board) override;
    void launch(const std::vector<engine::Vec3>& points) override;
    void reset_to_home() override;

    // [SECTION] the rock movie
    bool movie_driven() const override { return movie_active; }
    void set_movie_driven(bool driven) override { movie_active = driven; }
    engine::Basis rolled() const override { return roll; }
    float roll_radius() const override { return radius; }
    std::shared_ptr<engine::AudioStream> rolling_loop() const override;
    std::optional<nlohmann::json> movie_camera_box() const override;
    void crush_where_it_is() override;
    void set_box_delivered(bool delivered) override { box_delivered = delivered; }
    void end_rock_movie(const engine::Basis& rolled) override;

    // The record's parts, checked.
    struct Record {
        std::optional<GameSpace::WorldBox> box;   // relative to the rock's origin
        bool push_x = false, push_z = false;      // props "0x4", "0x8"
        int64_t cine_delivered = 0, cine_before = 0;   // props "0x24", "0x28"
        bool goes_home = false;                   // props "0x2c"
        std::vector<GameSpace::WorldBox> push_zones;
        std::optional<GameSpace::WorldBox> cine_trigger;
    };
    static Record read_record(const nlohmann::json& definition, const std::string& source);

    nlohmann::json definition = nlohmann::json::object();
    Record record;
    std::string visual_scene;
    std::string sound_path;
    std::string impact_sound_path;
    engine::Node3D* visual = nullptr;
    engine::Vec3 home{0.0f};
    float radius = DEFAULT_RADIUS;
    engine::WeakRef<engine::Node> pushing_actor;
    engine::Vec3 push_direction{0.0f};
    float push_speed = 0.0f;
    engine::Basis roll{1.0f};
    std::optional<FlightArc> arc;   // time as the fraction flown, 0..1
    double fall_time = 0.0;
    engine::WeakRef<engine::Node> seesaw_support;
    bool box_delivered = false;
    bool movie_active = false;
    engine::AudioPlayer3D* sound = nullptr;
    engine::AudioPlayer3D* impact_sound = nullptr;

protected:
    void on_enter_tree() override;
    void physics_process(double delta) override;
    // The box whose footprint the rock crushes with, around its origin: the record's box.
    virtual std::optional<GameSpace::WorldBox> crush_box() const { return record.box; }
    // Set up once on entering; the snowball adds its own.
    virtual void set_up();
    // At the end of the frame in which it entered: where it was placed becomes home.
    virtual void settle_home();
    // The model's orientation (and, for a snowball, its scale).
    virtual void pose_visual();
    // The collision sphere's radius follows `radius`.
    void apply_radius();
    // One push step of the rock and the wolf following it; true while the push goes on.
    bool push_step(WolfBody& wolf, double delta);
    void begin_push(WolfBody& wolf, const engine::Vec3& direction);
    bool begin_push_action(WolfBody& wolf, const engine::Vec3& direction);
    // Gravity for one step: the downward speed of this step's fall.
    float fall_speed(double delta);
    void report_landing(float speed);
    void play_rolling(bool moving);

    float landed_speed_ = 0.0f;

private:
    bool built_ = false;
};

}  // namespace woolbane
