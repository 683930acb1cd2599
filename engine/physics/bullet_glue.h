#pragma once
// Private to the physics module's sources: the Bullet side of shapes, objects and worlds, the
// conversions between engine and Bullet types, and the filters shared by every query.
// Nothing outside engine/physics/*.cpp includes this header.
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/physics/collision_object.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape.h"

namespace engine {

inline btVector3 to_bt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 from_bt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
btTransform to_bt(const Transform& t);      // scale is dropped (the basis is orthonormalised)
Transform from_bt(const btTransform& t);

struct Shape::Impl {
    std::unique_ptr<btCollisionShape> shape;               // null when the shape is empty
    std::unique_ptr<btTriangleIndexVertexArray> mesh;       // triangle meshes
    std::vector<btVector3> vertices;
    std::vector<int> indices;
};

// A convex Bullet shape for a query, grown by `margin` (null for meshes and empty shapes).
std::unique_ptr<btConvexShape> make_query_shape(const Shape& shape, float margin);

struct CollisionObject::Impl {
    // Non-rigid objects: one Bullet object per enabled, non-empty shape; the user index is the
    // shape's index in the owner's list.
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    // Rigid bodies: one compound holding the enabled convex shapes.
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    std::vector<int> compound_entries;   // compound child -> shape index
    bool in_world = false;
};

struct PhysicsWorld::Impl {
    std::unique_ptr<btOverlapFilterCallback> pair_filter;   // outlives the world that uses it
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

// The engine object behind a Bullet object.
inline CollisionObject* owner_of(const btCollisionObject* o) {
    return o ? static_cast<CollisionObject*>(o->getUserPointer()) : nullptr;
}

// Which objects a query or a body's move meets.
struct QueryFilter {
    uint32_t mask = ALL_LAYERS;
    const ExcludeList* exclude = nullptr;
    const CollisionObject* self = nullptr;   // its own shapes and its exceptions are left out
    const Node* skip = nullptr;
    bool bodies = true;
    bool areas = false;

    bool accepts(const btCollisionObject* object) const;
};

// Shape index of a hit: the object's own index, or the compound child's entry for rigid bodies.
int shape_index_of(const btCollisionObject* object, int child_index);

// The closest sweep hit of one convex shape, skipping contacts the motion leaves or runs along.
struct SweepHit {
    bool hit = false;
    float fraction = 1.0f;
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    const btCollisionObject* object = nullptr;
    int shape = -1;
};
SweepHit sweep_shape(const PhysicsWorld& world, const btConvexShape& shape, const btTransform& from,
                     const Vec3& motion, const QueryFilter& filter);

// Contacts of a Bullet object placed at its current transform; the normal points at `object`.
struct ContactPoint {
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;   // negative when overlapping
    const btCollisionObject* other = nullptr;
    int shape = -1;
};
void collect_contacts(const PhysicsWorld& world, btCollisionObject& object, const QueryFilter& filter,
                      float max_distance, std::vector<ContactPoint>& out);

}  // namespace engine
