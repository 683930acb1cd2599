#pragma once
// RocketItem: the rocket the wolf rides. From the hand the use key mounts it (a mount clip on the
// floor, at once in the air); the launch shoots the wolf up for 0.82 s, then it flies at half its top
// speed, or the full speed while "run" is held, steered left and right and dived or climbed with the
// movement keys. The flight ends on the use key, when the fuel (twice as fast boosted) or the health
// (worn by hard knocks) runs out, or when the wolf is interrupted, dies or respawns: the wolf falls,
// the spent rocket plays its crash, vanishes and lies at home again 3 s later. A level's flight box
// keeps the rider inside it, and the rocket cannot be started outside it.
#include <string>

#include "contracts/wolf_motion_link.h"
#include "engine/core/math.h"
#include "items/game_item.h"

namespace woolbane {

class OriginalCinematicActor;

class RocketItem : public GameItem, public WolfMotionLink {
public:
    static constexpr const char* TYPE_NAME = "RocketItem";
    static constexpr int CLASS_ID = 10;
    static constexpr const char* DEFAULT_SCENE = "assets/items/rocket/worn";
    static constexpr const char* MODEL_NAME = "RocketModel";
    static constexpr float DEFAULT_FUEL_SECONDS = 300.0f;
    static constexpr float DEFAULT_DURABILITY = 2.0f;
    static constexpr float DEFAULT_MAXIMUM_SPEED = 12.0f;
    static constexpr float TURN_LIMIT = 1024.0f / 4096.0f * 2.0f * float(M_PI);          // rad/s
    static constexpr float TURN_ACCELERATION = 2048.0f / 4096.0f * 2.0f * float(M_PI);   // rad/s²
    static constexpr float STEER_INPUT_MIN = 0.01f;
    static constexpr float BOOST_ACCELERATION = 24.0f;
    static constexpr float CRUISE_ACCELERATION = 12.0f;
    static constexpr float CLIMB_ACCELERATION = 12.0f;
    static constexpr float PITCH_RATE = 0.5f;              // of the sound, per second
    static constexpr float BOOST_PITCH = 2.0f;
    static constexpr float ROLL_FACTOR = 0.5f;
    static constexpr float HARMLESS_IMPACT = 0.5f;         // m/s into a surface
    static constexpr double CRASH_SOUND_AT = 0.05;
    static constexpr double HOME_AFTER_CRASH = 3.0;
    // The rocket hangs on the wolf's mount point.
    static constexpr int MOUNT_JOINT = 3;
    static inline const engine::Vec3 MOUNT_OFFSET{0.0f, -0.1f, 0.2f};
    // Clips and sounds.
    static constexpr const char* STAND_CLIP = "stand";
    static constexpr const char* MOUNT_MODEL_CLIP = "rocket0";
    static constexpr const char* IGNITE_MODEL_CLIP = "rocket2";
    static constexpr const char* RIDE_MODEL_CLIP = "rocket3";
    static constexpr const char* CRASH_CLIP = "crash1";
    static constexpr const char* WOLF_MOUNT = "rocket_mount";
    static constexpr const char* WOLF_IGNITE = "rocket_ignite";
    static constexpr const char* WOLF_RIDE = "rocket_ride";
    static constexpr const char* START_SOUND = "assets/items/audio/rocket_start.wav";
    static constexpr const char* LOOP_SOUND = "assets/items/audio/rocket_loop.wav";
    static constexpr const char* CRASH_SOUND = "assets/items/audio/rocket_crash.wav";

    explicit RocketItem(std::string name = "Rocket");
    const char* type_name() const override { return TYPE_NAME; }

    // --- fields set by the builder before attachment ---
    std::string original_scene = DEFAULT_SCENE;
    float fuel_seconds = DEFAULT_FUEL_SECONDS;
    float durability = DEFAULT_DURABILITY;
    float maximum_speed = DEFAULT_MAXIMUM_SPEED;
    engine::Aabb flight_bounds;
    bool has_flight_bounds = false;

    // --- what the rocket is now ---
    float fuel = DEFAULT_FUEL_SECONDS;
    float health = DEFAULT_DURABILITY;
    double flight_time = 0.0;
    float heading = 0.0f;
    float flight_speed = 0.0f;
    float turn_rate = 0.0f;
    double mount_remaining = 0.0;
    bool spent = false;
    double disposal_time = 0.0;
    bool flying() const { return bool(flight_actor_); }
    engine::Node* flight_actor() const { return flight_actor_.get(); }
    OriginalCinematicActor* rocket_visual() const;

    ItemUseResult use_item(engine::Node& actor) override;
    void flight_step(double delta, const engine::Vec2& input, bool boosted) override;
    void finish_flight() override;
    bool contains_flight_point(const engine::Vec3& point) const;
    std::optional<engine::Transform> attachment_transform(engine::Node& actor) const override;
    void update_held_position() override;
    void deactivate() override;
    void store() override;
    void restore() override;
    void item_step(double delta) override;

    // "original_scene", "fuel_seconds", "durability", "maximum_speed", "flight_bounds" ({"position",
    // "size"}) and "has_flight_bounds" besides the item's fields.
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_ready() override;

private:
    void idle_in(const char* clip);
    void refill();
    void step_sound(double delta, bool boosted);
    void step_spent(double delta);

    engine::WeakRef<engine::Node> flight_actor_;
    engine::WeakRef<engine::Node> rocket_visual_;
    bool start_played_ = false;
    bool crash_sound_played_ = false;
};

}  // namespace woolbane
