// RigidBody: the Bullet rigid body behind the node, its settings, impulses and freezing.
#include "engine/physics/rigid_body.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/physics/bullet_glue.h"
#include "engine/scene/settings_reader.h"

namespace engine {

// Keeps a node's settings and velocities on one side and a Bullet body on the other, and carries
// state between them. build_backend makes the Bullet body from the node's shapes, and
// release_backend saves its velocities so that the next build can restore them. Setters store
// their value first and then touch the Bullet body if there is one, so settings made outside a
// world take effect at the next build. Motion flows from solver to node in sync_from_solver, and
// from node to solver in push_transform.
RigidBody::RigidBody(std::string name) : PhysicsBody(Type::Rigid, std::move(name)) {}

RigidBody::~RigidBody() = default;

// Values go through the setters, so settings obey the same limits as calls from code. A key that
// is not read leaves its member as it was.
void RigidBody::apply_settings(const nlohmann::json& s) {
    PhysicsBody::apply_settings(s);
    if (!s.is_object()) return;
    float v = 0.0f;
    bool b = false;
    if (SettingsReader::read_float(s, "mass", v, *this)) set_mass(v);
    if (SettingsReader::read_float(s, "gravity_scale", v, *this)) set_gravity_scale(v);
    if (SettingsReader::read_bool(s, "freeze", b, *this)) set_freeze(b);
    if (SettingsReader::read_bool(s, "lock_rotation", b, *this)) set_lock_rotation(b);
}

void RigidBody::set_mass(float mass) {
    if (!std::isfinite(mass)) return;
    // A mass of 0 becomes 0.001: Bullet treats zero mass as immovable, and apply_central_impulse
    // divides by mass_.
    mass_ = std::max(mass, MIN_MASS);
    rebuild_backend();
}

void RigidBody::set_gravity_scale(float scale) {
    if (!std::isfinite(scale)) return;
    gravity_scale_ = scale;
    if (btRigidBody* rb = impl().rigid.get(); rb && physics_world())
        rb->setGravity(to_bt(physics_world()->gravity() * gravity_scale_));
}

Vec3 RigidBody::linear_velocity() const {
    if (const btRigidBody* rb = impl().rigid.get()) return from_bt(rb->getLinearVelocity());
    return stored_linear_;
}

void RigidBody::set_linear_velocity(const Vec3& v) {
    if (!math::is_finite(v) || frozen_) return;
    stored_linear_ = v;
    if (btRigidBody* rb = impl().rigid.get()) {
        rb->setLinearVelocity(to_bt(v));
        rb->activate(true);
    }
}

Vec3 RigidBody::angular_velocity() const {
    if (const btRigidBody* rb = impl().rigid.get()) return from_bt(rb->getAngularVelocity());
    return stored_angular_;
}

void RigidBody::set_angular_velocity(const Vec3& w) {
    if (!math::is_finite(w) || frozen_) return;
    stored_angular_ = w;
    if (btRigidBody* rb = impl().rigid.get()) {
        rb->setAngularVelocity(to_bt(w));
        rb->activate(true);
    }
}

void RigidBody::apply_central_impulse(const Vec3& impulse) {
    if (!math::is_finite(impulse) || frozen_) return;
    if (btRigidBody* rb = impl().rigid.get()) {
        rb->applyCentralImpulse(to_bt(impulse));
        rb->activate(true);
    } else {
        // No Bullet body yet, so the velocity change is kept for the next build: an impulse of 10
        // on a mass of 2 adds 5.
        stored_linear_ += impulse / mass_;
    }
}

void RigidBody::apply_central_force(const Vec3& force) {
    if (!math::is_finite(force) || frozen_) return;
    // Without a Bullet body the force is dropped, since there is no step for it to act in.
    if (btRigidBody* rb = impl().rigid.get()) {
        rb->applyCentralForce(to_bt(force));
        rb->activate(true);
    }
}

void RigidBody::set_freeze(bool frozen) {
    if (frozen == frozen_) return;
    frozen_ = frozen;
    if (frozen) {
        // The solver's velocities must be cleared too, because release_backend copies them over
        // the stored ones.
        if (btRigidBody* rb = impl().rigid.get()) {
            rb->setLinearVelocity(btVector3(0, 0, 0));
            rb->setAngularVelocity(btVector3(0, 0, 0));
        }
        stored_linear_ = stored_angular_ = Vec3(0.0f);
    }
    // Mass and the kinematic flag are chosen in build_backend, so a change of freezing needs a new
    // body.
    rebuild_backend();
}

void RigidBody::set_lock_rotation(bool locked) {
    lock_rotation_ = locked;
    apply_body_settings();
}

void RigidBody::set_friction(float friction) {
    if (!std::isfinite(friction)) return;
    friction_ = std::max(0.0f, friction);
    apply_body_settings();
}

void RigidBody::set_bounce(float bounce) {
    if (!std::isfinite(bounce)) return;
    bounce_ = std::clamp(bounce, 0.0f, 1.0f);
    apply_body_settings();
}

void RigidBody::set_linear_damp(float damp) {
    if (!std::isfinite(damp)) return;
    linear_damp_ = std::clamp(damp, 0.0f, 1.0f);
    apply_body_settings();
}

void RigidBody::apply_body_settings() {
    btRigidBody* rb = impl().rigid.get();
    if (!rb) return;
    rb->setFriction(friction_);
    rb->setRestitution(bounce_);
    rb->setDamping(linear_damp_, 0.0f);
    rb->setAngularFactor(lock_rotation_ ? 0.0f : 1.0f);
    // A zero angular factor only blocks new spin; the spin the body already has must be removed
    // here.
    if (lock_rotation_) rb->setAngularVelocity(btVector3(0, 0, 0));
}

void RigidBody::sync_from_solver() {
    btRigidBody* rb = impl().rigid.get();
    // A sleeping body has not moved, and a frozen one is placed by its node, so neither is copied
    // back.
    if (!rb || frozen_ || !rb->isActive()) return;
    Transform g = from_bt(rb->getWorldTransform());
    // The solver's transform carries no scale, so the node's own is put back; otherwise a node
    // scaled by 2 would shrink to 1.
    g.basis = math::basis_scaled(g.basis, math::basis_scale(global_transform().basis));
    set_transform_from_physics(g);
}

void RigidBody::build_backend() {
    PhysicsWorld* w = physics_world();
    Impl& im = impl();
    if (!w || im.in_world) return;
    im.compound = std::make_unique<btCompoundShape>(true, shape_count());
    im.compound_entries.clear();
    for (int i = 0; i < shape_count(); ++i) {
        const CollisionShape& e = shape_entry(i);
        if (e.disabled || !e.shape || e.shape->is_empty()) continue;
        if (!e.shape->is_convex()) {
            Log::warning("Physics: rigid body \"" + name() + "\" cannot move a triangle mesh; shape " +
                         std::to_string(i) + " is ignored");
            continue;
        }
        im.compound->addChildShape(to_bt(e.local), e.shape->impl().shape.get());
        // Maps a child of the compound to its shape entry: with entry 1 disabled out of 0 to 2,
        // the list is {0, 2} and child 1 is entry 2.
        im.compound_entries.push_back(i);
    }
    // Set even when no shape is usable, so in_world can be true while rigid is null; the other
    // methods therefore test rigid.
    im.in_world = true;
    // Without a usable shape the body does not take part in the simulation.
    if (im.compound_entries.empty()) return;

    // A single shape at the body's origin is used directly (compounds cost more in every contact).
    btCollisionShape* shape = im.compound.get();
    if (im.compound_entries.size() == 1 &&
        shape_entry(im.compound_entries[0]).local.is_equal_approx(Transform(), 1e-6f))
        shape = im.compound->getChildShape(0);
    float m = frozen_ ? 0.0f : mass_;
    btVector3 inertia(0, 0, 0);
    if (m > 0.0f) shape->calculateLocalInertia(m, inertia);
    // There is no motion state, so the start pose is given in info and later poses are read from
    // the body itself.
    btRigidBody::btRigidBodyConstructionInfo info(m, nullptr, shape, inertia);
    info.m_startWorldTransform = to_bt(global_transform());
    im.rigid = std::make_unique<btRigidBody>(info);
    btRigidBody* rb = im.rigid.get();
    rb->setUserPointer(this);
    rb->setUserIndex(-1);
    // Keeps addRigidBody from overwriting this body's gravity with the world's, which would lose
    // gravity_scale_.
    rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (frozen_) {
        rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A kinematic body must not fall asleep, or Bullet would stop following its moves.
        rb->setActivationState(DISABLE_DEACTIVATION);
    }
    w->impl().world.addRigidBody(rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    mark_changed(w->impl());
    // Gravity is an acceleration: 9.8 with a scale of 0.5 pulls at 4.9, whatever the mass.
    rb->setGravity(to_bt(w->gravity() * gravity_scale_));
    apply_body_settings();
    if (!frozen_) {
        rb->setLinearVelocity(to_bt(stored_linear_));
        rb->setAngularVelocity(to_bt(lock_rotation_ ? Vec3(0.0f) : stored_angular_));
    }
}

void RigidBody::release_backend() {
    // Read before the base class releases the back end; build_backend hands these velocities to
    // the next body.
    if (const btRigidBody* rb = impl().rigid.get()) {
        stored_linear_ = from_bt(rb->getLinearVelocity());
        stored_angular_ = from_bt(rb->getAngularVelocity());
    }
    CollisionObject::release_backend();
}

void RigidBody::refresh_backend() {
    PhysicsWorld* w = physics_world();
    btRigidBody* rb = impl().rigid.get();
    if (!w || !rb) return;
    // Taking the body out and adding it again drops its cached contact pairs, while the same
    // Bullet body keeps its velocity.
    w->impl().world.removeRigidBody(rb);
    w->impl().world.addRigidBody(rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    mark_changed(w->impl());
    rb->setGravity(to_bt(w->gravity() * gravity_scale_));
}

void RigidBody::push_transform() {
    // Skips changes that come from the physics side, which would otherwise be written back and
    // wake the body.
    if (writing_transform()) return;
    PhysicsWorld* w = physics_world();
    btRigidBody* rb = impl().rigid.get();
    if (!w || !rb) return;
    btTransform t = to_bt(global_transform());
    rb->setWorldTransform(t);
    // Bullet interpolates from this second transform, so it must jump along with the first.
    rb->setInterpolationWorldTransform(t);
    rb->activate(true);
    // Refreshes the bounds at once, so queries made before the next step find the body at its new
    // place.
    w->impl().world.updateSingleAabb(rb);
}

}  // namespace engine
