#pragma once
// RigidBody: a body moved by the physics solver under gravity, impulses and contacts. A frozen body
// stays where it is (it still blocks others) until it is unfrozen.
#include <string>

#include "engine/physics/physics_body.h"

namespace engine {

class RigidBody : public PhysicsBody {
public:
    static constexpr float MIN_MASS = 0.001f;

    explicit RigidBody(std::string name = "RigidBody");
    ~RigidBody() override;
    const char* type_name() const override { return "RigidBody"; }
    // Adds "mass", "gravity_scale", "freeze" and "lock_rotation".
    void apply_settings(const nlohmann::json& settings) override;

    float mass() const { return mass_; }
    void set_mass(float mass);                   // kg, at least MIN_MASS
    float gravity_scale() const { return gravity_scale_; }
    void set_gravity_scale(float scale);

    Vec3 linear_velocity() const;
    void set_linear_velocity(const Vec3& v);
    Vec3 angular_velocity() const;
    void set_angular_velocity(const Vec3& w);
    Vec3 reported_velocity() const override { return linear_velocity(); }

    // Changes the velocity by impulse / mass at once (ignored while frozen).
    void apply_central_impulse(const Vec3& impulse);
    // A force applied during the next step only.
    void apply_central_force(const Vec3& force);

    bool is_frozen() const { return frozen_; }
    void set_freeze(bool frozen);                // frozen: no motion, velocity zero
    bool lock_rotation() const { return lock_rotation_; }
    void set_lock_rotation(bool locked);
    void set_friction(float friction);
    void set_bounce(float bounce);
    void set_linear_damp(float damp);

    // Copies the solver's transform to the node (called by the physics world after each step).
    void sync_from_solver();

protected:
    void build_backend() override;
    void release_backend() override;
    void refresh_backend() override;
    void push_transform() override;

private:
    void apply_body_settings();

    float mass_ = 1.0f;
    float gravity_scale_ = 1.0f;
    float friction_ = 0.5f;
    float bounce_ = 0.0f;
    float linear_damp_ = 0.0f;
    bool frozen_ = false;
    bool lock_rotation_ = false;
    // Kept while the body is outside a world so that velocity survives re-entry.
    Vec3 stored_linear_{0.0f};
    Vec3 stored_angular_{0.0f};
};

}  // namespace engine
