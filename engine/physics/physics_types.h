#pragma once
// Records returned by the physics queries and moves, and the collision-layer helpers they share.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace engine {

// Every one of the 32 collision layers.
inline constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;

// Bodies a query or move leaves out (any node; nodes that are not collision objects are ignored).
using ExcludeList = std::vector<Node*>;

// The first hit of a ray.
struct RayHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};   // faces the ray's origin, also on the back face of a triangle mesh
    Node* collider = nullptr;        // the body or area hit
    int shape = -1;                  // index of the hit shape in the collider's shape list
};

// A shape swept along a motion: the first contact on the way, as fractions of the motion.
struct ShapeCastResult {
    bool hit = false;
    float safe_fraction = 1.0f;      // the shape can move this far without touching anything
    float unsafe_fraction = 1.0f;    // this far it touches; both 0 when it starts inside something
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};   // surface normal at the contact, against the motion
    Node* collider = nullptr;
    int shape = -1;
};

// One contact of a body's move (move_and_collide, or each slide of move_and_slide).
struct KinematicCollision {
    Vec3 position{0.0f};             // contact point in world space
    Vec3 normal{0.0f, 1.0f, 0.0f};   // surface normal pointing at the moving body
    WeakRef<Node> collider_ref;      // reads as empty once the collider is freed
    int shape = -1;                  // index of the touched shape in the collider's list
    Vec3 collider_position{0.0f};    // collider's global position at the time of contact
    Vec3 collider_velocity{0.0f};    // collider's velocity (moving platforms and rigid bodies)
    Vec3 travel{0.0f};               // how far the body moved before the contact
    Vec3 remainder{0.0f};            // the part of the motion left at the contact
    float depth = 0.0f;              // penetration depth when the move began inside the collider

    Node* collider() const { return collider_ref.get(); }
};

}  // namespace engine
