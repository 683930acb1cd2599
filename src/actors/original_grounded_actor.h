#pragma once
// OriginalGroundedActor: a creature that stands on the ground and shows a rigged model: a kinematic
// character body with a capsule, snapped to the ground at the end of the frame it was attached in
// and left out of the ground and sight rays of other actors (group "grounded_npcs"). An actor that
// does not drive its own clips plays "start" once and then loops `idle`; the guard drives its own.
#include <string>

#include <nlohmann/json.hpp>

#include "models/original_cinematic_actor.h"
#include "engine/physics/character_body.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/node.h"

namespace woolbane {

class OriginalGroundedActor : public engine::CharacterBody {
public:
    static constexpr const char* GROUNDED_GROUP = "grounded_npcs";
    static constexpr const char* START_CLIP = "start";
    static constexpr float CAPSULE_RADIUS = 0.45f;
    static constexpr float CAPSULE_HEIGHT = 1.8f;
    static constexpr float CAPSULE_CENTRE = 0.9f;      // above the origin
    static constexpr float SNAP_ABOVE = 3.0f;          // the ground snap's ray...
    static constexpr float SNAP_BELOW = 30.0f;
    static constexpr float SNAP_LIFT = 0.001f;         // stands this far above the hit
    static constexpr uint32_t WORLD_LAYER = 1;
    static constexpr float FALL_GRAVITY = 29.0f;
    static constexpr float TERMINAL_VELOCITY = 20.0f;

    explicit OriginalGroundedActor(std::string name = "OriginalGroundedActor");
    const char* type_name() const override { return "OriginalGroundedActor"; }
    // "definition", "visual_scene" and "idle" besides the character body's settings.
    void apply_settings(const nlohmann::json& settings) override;

    // --- fields ---
    nlohmann::json definition = nlohmann::json::object();   // the entity record; stored only
    std::string visual_scene;
    std::string idle = "head2";
    double start_time = 0.0;
    bool initialized = false;

    OriginalCinematicActor* visual() const;
    // The rig's length of a clip; 0 when the model lacks it.
    double clip_duration(const std::string& clip) const;
    // The facing: yaw 0 looks along world +z.
    float yaw() const { return rotation().y; }
    void set_yaw(float radians);

    // The ground snap: onto the world layer under the actor, leaving out every grounded actor and
    // `also_excluded`.
    void snap_to_ground(const engine::ExcludeList& also_excluded = {});
    // Vertical velocity under gravity: 0 on the floor, else down by FALL_GRAVITY to -TERMINAL_VELOCITY.
    void fall(double delta);

    // Horizontal measures the creatures steer by.
    static float horizontal_distance(const engine::Vec3& a, const engine::Vec3& b);
    // The yaw that faces `to` from `from`.
    static float bearing(const engine::Vec3& from, const engine::Vec3& to);
    // The unit horizontal direction from `from` to `to`, or zero.
    static engine::Vec3 flat_direction(const engine::Vec3& from, const engine::Vec3& to);

protected:
    void on_enter_tree() override;
    // Runs at the end of the frame the actor was attached in, once the level build has placed it.
    virtual void settle_on_ground() { snap_to_ground(); }
    void physics_process(double delta) override;
    void process(double delta) override;

private:
    engine::WeakRef<OriginalCinematicActor> visual_;
    bool set_up_ = false;
};

}  // namespace woolbane
