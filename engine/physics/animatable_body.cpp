// AnimatableBody: carrying riders as the body moves, and measuring its velocity per step.
#include "engine/physics/animatable_body.h"

#include "engine/physics/character_body.h"
#include "engine/physics/physics_world.h"

namespace engine {

// Carries characters along with a moving body and derives the body's velocity from two remembered
// transforms. Each transform change is compared with last_global_ to move riders at once, while
// measure_step compares with step_start_. Entering the world sets both to the current place, so
// earlier travel counts neither as carrying nor as speed.
void AnimatableBody::on_world_entered() {
    last_global_ = step_start_ = global_transform();
    linear_velocity_ = Vec3(0.0f);
    angular_velocity_y_ = 0.0f;
}

void AnimatableBody::teleport(const Transform& global) {
    teleporting_ = true;
    set_global_transform(global);
    teleporting_ = false;
    // Leaves the jump out of the next velocity measurement.
    step_start_ = global_transform();
}

void AnimatableBody::on_transform_changed() {
    StaticBody::on_transform_changed();   // the collision moves first, so riders are swept against it
    Transform now = global_transform();
    PhysicsWorld* w = physics_world();
    if (w && carry_riders && !teleporting_ && !carrying_) {
        // World-space motion of any point fixed to the body: after a half turn about y at the
        // origin, a rider at (1,0,0) is displaced by (-2,0,0).
        Transform change = now * last_global_.inverse();
        carrying_ = true;
        const auto& objects = w->objects();
        for (size_t i = 0; i < objects.size(); ++i) {
            auto* rider = dynamic_cast<CharacterBody*>(objects[i]);
            if (!rider || !rider->is_on_floor() || rider->get_floor_collider() != this) continue;
            if ((rider->platform_floor_layers & collision_layer()) == 0) continue;
            Vec3 p = rider->global_position();
            rider->carry(change.xform(p) - p, this);
        }
        carrying_ = false;
    }
    last_global_ = now;
}

void AnimatableBody::measure_step(double delta) {
    Transform now = global_transform();
    // A zero delta keeps the previous velocities, but the start of the step still advances.
    if (delta > 0.0) {
        linear_velocity_ = (now.origin - step_start_.origin) / float(delta);
        float yaw_now = math::basis_to_euler(math::orthonormalize(now.basis)).y;
        float yaw_before = math::basis_to_euler(math::orthonormalize(step_start_.basis)).y;
        angular_velocity_y_ = math::angle_difference(yaw_before, yaw_now) / float(delta);
    }
    step_start_ = now;
}

}  // namespace engine
