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

struct SweepMemo;

struct CollisionObject::Impl {
    // Non-rigid objects: one Bullet object per enabled, non-empty shape; the user index is the
    // shape's index in the owner's list.
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    // Rigid bodies: one compound holding the enabled convex shapes.
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    std::vector<int> compound_entries;   // compound child -> shape index
    bool in_world = false;
    // The last sweep of each of the body's shapes (PhysicsBody::sweep), by shape index.
    mutable std::vector<SweepMemo> sweep_memos;
};

struct PhysicsWorld::Impl {
    std::unique_ptr<btOverlapFilterCallback> pair_filter;   // outlives the world that uses it
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // A new mark (never given to any world before) whenever a Bullet object enters or leaves the
    // world (shapes changed, bodies built or gone), so that nothing remembered of the world outlives
    // the objects it names.
    uint64_t generation = 0;
};
void mark_changed(PhysicsWorld::Impl& world);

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

// One shape's last sweep and, once the same sweep was asked twice in a row, what it met: a body that
// stands still asks the same sweep every step (its floor follow), and while every object the sweep
// can reach is where it was, with the same Bullet objects in the world, the answer is the same.
// Only answers that no order of meeting the objects could change are given back: exactly one object
// holds the closest hit (or none is hit), checked by sweeping each reachable object alone.
struct SweepMemo {
    struct Met {
        const btCollisionObject* object = nullptr;
        btTransform transform;
        btVector3 aabb_min, aabb_max;   // the broadphase's box of the object, and its tree leaf's
        btVector3 leaf_min, leaf_max;
    };
    bool asked = false;       // the inputs below are the last sweep's
    bool answers = false;     // ...and `met` and `result` may answer it again
    const btConvexShape* shape = nullptr;
    btTransform from;
    Vec3 motion{0.0f};
    QueryFilter filter;
    uint64_t generation = 0;
    std::vector<Met> met;     // the objects the filter accepts around the sweep
    SweepHit result;
};
// sweep_shape, answered from `memo` when the same sweep meets an unchanged neighbourhood.
SweepHit sweep_shape(const PhysicsWorld& world, const btConvexShape& shape, const btTransform& from,
                     const Vec3& motion, const QueryFilter& filter, SweepMemo& memo);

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
