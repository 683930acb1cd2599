#pragma once
// AnimatableBody: a solid body moved by code or animation (platforms, rafts, lifts). Every change of
// its transform carries the character bodies standing on it at once, and its velocity is measured
// from how far it moved during the last physics step.
#include <string>

#include "engine/physics/static_body.h"

namespace engine {

class AnimatableBody : public StaticBody {
public:
    explicit AnimatableBody(std::string name = "AnimatableBody") : StaticBody(Type::Animatable, std::move(name)) {}
    const char* type_name() const override { return "AnimatableBody"; }

    // Whether standing characters ride along (default true).
    bool carry_riders = true;

    // Velocity over the last physics step (m/s) and its turn rate about y (rad/s).
    Vec3 linear_velocity() const { return linear_velocity_; }
    float angular_velocity_y() const { return angular_velocity_y_; }
    Vec3 reported_velocity() const override { return linear_velocity_; }

    // Moves to `global` without carrying anyone (resets, checkpoint restores).
    void teleport(const Transform& global);

    // Called by the physics world after every step.
    void measure_step(double delta);

protected:
    void on_transform_changed() override;
    void on_world_entered() override;

private:
    Transform last_global_;        // where the riders were last carried from
    Transform step_start_;         // transform at the end of the previous step
    Vec3 linear_velocity_{0.0f};
    float angular_velocity_y_ = 0.0f;
    bool carrying_ = false;
    bool teleporting_ = false;
};

}  // namespace engine
