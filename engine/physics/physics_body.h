#pragma once
// PhysicsBody: a solid collision object (static, animatable, rigid or character). Adds the pairwise
// collision exceptions and the single checked move used by code-driven bodies.
#include <optional>

#include "engine/physics/collision_object.h"
#include "engine/physics/physics_types.h"

namespace engine {

class PhysicsBody : public CollisionObject {
public:
    // Gap kept between a moving body and what it touches, so that the next move does not start
    // inside the surface (sweeps are exact to well under a millimetre; 4 mm leaves room for the
    // rounding of a whole step without being visible).
    static constexpr float DEFAULT_SAFE_MARGIN = 0.004f;

    using CollisionObject::CollisionObject;
    const char* type_name() const override { return "PhysicsBody"; }

    // Collisions with `other` are ignored by both bodies' moves and by the solver until removed.
    void add_collision_exception_with(Node* other) { add_exception(other); }
    void remove_collision_exception_with(Node* other) { remove_exception(other); }

    // Sweeps the body's enabled convex shapes along `motion` (against what its mask holds) and moves
    // it to the first contact, kept `safe_margin` away. Returns the contact, or nothing when the
    // whole motion was free. With test_only the body is not moved.
    std::optional<KinematicCollision> move_and_collide(const Vec3& motion, bool test_only = false,
                                                       float safe_margin = DEFAULT_SAFE_MARGIN);

    // Velocity reported to bodies that touch this one (moving floors, rigid bodies); zero here.
    virtual Vec3 reported_velocity() const { return Vec3(0.0f); }

protected:
    // The sweep behind move_and_collide, from an explicit position: fills `hit` and returns the
    // travel that keeps the margin. `skip` is left out too (a platform carrying this body).
    struct Sweep {
        bool hit = false;
        Vec3 travel{0.0f};
        KinematicCollision contact;
    };
    Sweep sweep(const Transform& from, const Vec3& motion, float safe_margin, const Node* skip = nullptr) const;
    // Moves the node by the physics module (not counted as a teleport).
    void move_by_physics(const Vec3& global_position);
};

}  // namespace engine
