/*
 * Answers a guard's ray and capsule queries from the physics world its body is in. Both queries
 * share one exclusion list and differ in what they say without a world: the ray finds nothing, the
 * sweep finds no room.
 */
#include "actors/world_guard_physics.h"

#include "engine/physics/collision_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape.h"
#include "engine/scene/scene_tree.h"

namespace woolbane {

// The guard is kept by reference and must outlive this object; the wolf is held weakly and may
// vanish.
WorldGuardPhysics::WorldGuardPhysics(engine::CollisionObject& guard, engine::WeakRef<engine::Node> wolf)
    : guard_(guard), wolf_(std::move(wolf)) {}

engine::ExcludeList WorldGuardPhysics::exclusions() const {
    engine::ExcludeList out{&guard_};
    if (engine::Node* wolf = wolf_.get()) out.push_back(wolf);
    if (engine::SceneTree* tree = guard_.tree()) {
        for (engine::Node* member : tree->group_members(GROUNDED_GROUP)) {
            // The guard already heads the list, so it is not added twice.
            if (member != &guard_ && dynamic_cast<engine::CollisionObject*>(member)) out.push_back(member);
        }
    }
    return out;
}

std::optional<engine::Vec3> WorldGuardPhysics::ray(const engine::Vec3& from, const engine::Vec3& to, uint32_t mask) const {
    const engine::PhysicsWorld* world = guard_.physics_world();
    if (!world) return std::nullopt;
    const auto hit = world->intersect_ray(from, to, mask, exclusions());
    if (!hit) return std::nullopt;
    return hit->point;
}

float WorldGuardPhysics::sweep_capsule(float radius, float height, const engine::Vec3& centre,
                                       const engine::Vec3& motion) const {
    const engine::PhysicsWorld* world = guard_.physics_world();
    // 0 means that none of the motion is free, so a guard without a world is held in place.
    if (!world) return 0.0f;
    // The sizes never change between sweeps: one shape serves them all.
    if (!capsule_ || capsule_->radius() != radius || capsule_->height() != height)
        capsule_ = engine::Shape::capsule(radius, height);
    // The result is a share of the motion: 0.25 of a 2 m sweep means 0.5 m is free.
    return world->cast_shape(*capsule_, engine::Transform(engine::Basis(1.0f), centre), motion, ALL_LAYERS, exclusions())
        .safe_fraction;
}

}  // namespace woolbane
