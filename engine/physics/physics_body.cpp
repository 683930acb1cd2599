// PhysicsBody: sweeping a body's convex shapes and the single checked move.
#include "engine/physics/physics_body.h"

#include "engine/physics/bullet_glue.h"

namespace engine {

PhysicsBody::Sweep PhysicsBody::sweep(const Transform& from, const Vec3& motion, float safe_margin, const Node* skip) const {
    Sweep out;
    out.travel = motion;
    PhysicsWorld* w = physics_world();
    float len = glm::length(motion);
    if (!w || !(len > 1e-7f)) return out;
    QueryFilter filter;
    filter.mask = collision_mask();
    filter.self = this;
    filter.skip = skip;
    SweepHit best;
    for (int i = 0; i < shape_count(); ++i) {
        const CollisionShape& e = shape_entry(i);
        if (e.disabled || !e.shape || e.shape->is_empty() || !e.shape->is_convex()) continue;
        const auto* convex = static_cast<const btConvexShape*>(e.shape->impl().shape.get());
        auto& memos = impl().sweep_memos;
        if (memos.size() <= size_t(i)) memos.resize(size_t(i) + 1);
        SweepHit h = sweep_shape(*w, *convex, to_bt(from * e.local), motion, filter, memos[size_t(i)]);
        if (h.hit && (!best.hit || h.fraction < best.fraction)) best = h;
    }
    if (!best.hit) return out;
    float travel_len = std::max(0.0f, best.fraction * len - std::max(0.0f, safe_margin));
    out.hit = true;
    out.travel = motion * (travel_len / len);
    KinematicCollision& c = out.contact;
    c.position = best.point;
    c.normal = best.normal;
    CollisionObject* other = owner_of(best.object);
    c.collider_ref = WeakRef<Node>(other);
    c.shape = best.shape;
    if (other) c.collider_position = other->global_position();
    if (auto* body = dynamic_cast<PhysicsBody*>(other)) c.collider_velocity = body->reported_velocity();
    c.travel = out.travel;
    c.remainder = motion - out.travel;
    return out;
}

std::optional<KinematicCollision> PhysicsBody::move_and_collide(const Vec3& motion, bool test_only, float safe_margin) {
    Sweep s = sweep(global_transform(), motion, safe_margin);
    if (!test_only) move_by_physics(global_position() + s.travel);
    if (!s.hit) return std::nullopt;
    return s.contact;
}

void PhysicsBody::move_by_physics(const Vec3& global_position) {
    Transform g = global_transform();
    g.origin = global_position;
    set_transform_from_physics(g);
}

}  // namespace engine
