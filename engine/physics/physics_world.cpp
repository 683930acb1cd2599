// PhysicsWorld: the Bullet world of one World3D, its step and its queries, and the filters and
// sweeps shared by the bodies.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/animatable_body.h"
#include "engine/physics/area.h"
#include "engine/physics/bullet_glue.h"
#include "engine/physics/rigid_body.h"

namespace engine {

namespace {

// A contact along which a sweep runs or that it leaves is not an obstacle: the motion must go into
// the surface by more than this (cosine of the angle between motion and normal).
constexpr float SWEEP_APPROACH_EPS = 1e-4f;
// A sweep touching a triangle of a mesh often meets the edge it shares with its neighbour, and the
// contact normal then leans across the edge (it should be the face's). Normals within this angle of
// the face normal are taken as the face normal, so smooth ground stays smooth (cosine of the angle).
const float MESH_FACE_NORMAL_COS = std::cos(10.0f * PI / 180.0f);
// A cast that starts this deep inside something reports a contact at fraction 0.
constexpr float CAST_START_OVERLAP = 0.001f;
// Gap between a cast's unsafe and safe fractions, in metres.
constexpr float CAST_SAFE_GAP = 0.001f;

// Pairs the solver looks at: at least one rigid body, no areas (they are tested by overlap after
// each step), layers matching either way, and no exception between the two.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        CollisionObject* a = owner_of(static_cast<btCollisionObject*>(p0->m_clientObject));
        CollisionObject* b = owner_of(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b || a == b) return false;
        using T = CollisionObject::Type;
        if (a->body_type() == T::Area || b->body_type() == T::Area) return false;
        if (a->body_type() != T::Rigid && b->body_type() != T::Rigid) return false;
        if (!(a->collision_layer() & b->collision_mask()) && !(b->collision_layer() & a->collision_mask())) return false;
        return !a->has_collision_exception_with(b);
    }
};

struct RayCallback : btCollisionWorld::RayResultCallback {
    explicit RayCallback(const QueryFilter& f) : filter(f) {
        // The GJK cast is exact on curved shapes (the default one can end millimetres inside).
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    const QueryFilter& filter;
    btVector3 normal{0, 1, 0};
    int child = -1;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.accepts(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normal_in_world ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
};

// The face normal of triangle `triangle` of a mesh object, in world space, turned toward `toward`
// (meshes are hit from both faces); nullopt when the object is no mesh or the index is not one of it.
std::optional<btVector3> mesh_face_normal(const btCollisionObject* object, int triangle, const btVector3& toward) {
    const btCollisionShape* shape = object ? object->getCollisionShape() : nullptr;
    if (!shape || shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE || triangle < 0) return std::nullopt;
    const auto* owner = static_cast<const Shape*>(shape->getUserPointer());
    if (!owner || owner->kind() != Shape::Kind::TriangleMesh) return std::nullopt;
    const std::vector<uint32_t>& idx = owner->indices();
    const std::vector<Vec3>& pts = owner->points();
    const size_t t = size_t(triangle) * 3;
    if (t + 2 >= idx.size() || idx[t] >= pts.size() || idx[t + 1] >= pts.size() || idx[t + 2] >= pts.size())
        return std::nullopt;
    const Vec3 &a = pts[idx[t]], &b = pts[idx[t + 1]], &c = pts[idx[t + 2]];
    btVector3 n = object->getWorldTransform().getBasis() * to_bt(glm::cross(b - a, c - a));
    if (n.fuzzyZero()) return std::nullopt;
    n.normalize();
    return n.dot(toward) < 0.0f ? -n : n;
}

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const QueryFilter& f, const btVector3& d) : filter(f), dir(d) {}
    const QueryFilter& filter;
    btVector3 dir;
    SweepHit best;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.accepts(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
        btVector3 n = normal_in_world ? r.m_hitNormalLocal
                                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.fuzzyZero()) return m_closestHitFraction;
        n.normalize();
        const int triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (auto face = mesh_face_normal(r.m_hitCollisionObject, triangle, n); face && face->dot(n) >= MESH_FACE_NORMAL_COS)
            n = *face;
        if (n.dot(dir) > -SWEEP_APPROACH_EPS) return m_closestHitFraction;   // leaving or running along it
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        best.hit = true;
        best.fraction = float(r.m_hitFraction);
        best.point = from_bt(r.m_hitPointLocal);
        best.normal = from_bt(n);
        best.object = r.m_hitCollisionObject;
        best.shape = shape_index_of(r.m_hitCollisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        return r.m_hitFraction;
    }
};

struct ContactCallback : btCollisionWorld::ContactResultCallback {
    ContactCallback(const QueryFilter& f, const btCollisionObject* s, float max_d, std::vector<ContactPoint>& o)
        : filter(f), self(s), max_distance(max_d), out(o) {
        m_closestDistanceThreshold = std::max(0.0f, max_d);
    }
    const QueryFilter& filter;
    const btCollisionObject* self;
    float max_distance;
    std::vector<ContactPoint>& out;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.accepts(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        float d = float(cp.getDistance());
        if (d > max_distance) return 0;
        bool self_is_a = w0->getCollisionObject() == self;
        ContactPoint p;
        p.other = self_is_a ? w1->getCollisionObject() : w0->getCollisionObject();
        // The normal on B points from B toward A.
        p.normal = from_bt(cp.m_normalWorldOnB) * (self_is_a ? 1.0f : -1.0f);
        p.point = from_bt(self_is_a ? cp.m_positionWorldOnB : cp.m_positionWorldOnA);
        p.distance = d;
        p.shape = shape_index_of(p.other, self_is_a ? index1 : index0);
        out.push_back(p);
        return 0;
    }
};

std::vector<Node*> unique_in_serial_order(std::vector<CollisionObject*> found, int max_results) {
    std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->serial() < b->serial(); });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    if (max_results >= 0 && int(found.size()) > max_results) found.resize(size_t(max_results));
    return std::vector<Node*>(found.begin(), found.end());
}

}  // namespace

// ---------------------------------------------------------------- shared helpers

bool QueryFilter::accepts(const btCollisionObject* object) const {
    CollisionObject* o = owner_of(object);
    if (!o || o == self || (skip && o == skip)) return false;
    bool is_area = o->body_type() == CollisionObject::Type::Area;
    if (is_area ? !areas : !bodies) return false;
    if (!(mask & o->collision_layer())) return false;
    if (exclude)
        for (Node* n : *exclude)
            if (n == o) return false;
    if (self && self->has_collision_exception_with(o)) return false;
    return true;
}

int shape_index_of(const btCollisionObject* object, int child_index) {
    CollisionObject* o = owner_of(object);
    if (!o) return -1;
    if (o->body_type() != CollisionObject::Type::Rigid) return object->getUserIndex();
    const auto& entries = o->impl().compound_entries;
    if (entries.empty()) return -1;
    if (child_index >= 0 && child_index < int(entries.size())) return entries[size_t(child_index)];
    return entries.front();
}

SweepHit sweep_shape(const PhysicsWorld& world, const btConvexShape& shape, const btTransform& from,
                     const Vec3& motion, const QueryFilter& filter) {
    float len = glm::length(motion);
    if (!(len > 1e-7f)) return {};
    btTransform to = from;
    to.setOrigin(from.getOrigin() + to_bt(motion));
    SweepCallback cb(filter, to_bt(motion / len));
    world.impl().world.convexSweepTest(&shape, from, to, cb, 0.0f);
    return cb.best;
}

namespace {

// How far around a sweep's own box the objects it could meet are looked for: more than the
// rounding of the broadphase's ray test against its boxes.
constexpr float MEMO_BOX_SLACK = 0.05f;

bool same_bits(const btVector3& a, const btVector3& b) {
    return std::bit_cast<uint32_t>(a.x()) == std::bit_cast<uint32_t>(b.x()) &&
           std::bit_cast<uint32_t>(a.y()) == std::bit_cast<uint32_t>(b.y()) &&
           std::bit_cast<uint32_t>(a.z()) == std::bit_cast<uint32_t>(b.z());
}

bool same_bits(const btTransform& a, const btTransform& b) {
    for (int r = 0; r < 3; ++r)
        if (!same_bits(a.getBasis()[r], b.getBasis()[r])) return false;
    return same_bits(a.getOrigin(), b.getOrigin());
}

bool same_bits(const Vec3& a, const Vec3& b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

bool same_filter(const QueryFilter& a, const QueryFilter& b) {
    return a.mask == b.mask && a.exclude == b.exclude && a.self == b.self && a.skip == b.skip &&
           a.bodies == b.bodies && a.areas == b.areas;
}

SweepMemo::Met met_of(const btCollisionObject* object) {
    SweepMemo::Met m;
    m.object = object;
    m.transform = object->getWorldTransform();
    const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    m.aabb_min = proxy->m_aabbMin;
    m.aabb_max = proxy->m_aabbMax;
    const btDbvtNode* leaf = static_cast<const btDbvtProxy*>(proxy)->leaf;
    m.leaf_min = leaf ? leaf->volume.Mins() : btVector3(0, 0, 0);
    m.leaf_max = leaf ? leaf->volume.Maxs() : btVector3(0, 0, 0);
    return m;
}

bool same_met(const SweepMemo::Met& a, const SweepMemo::Met& b) {
    return a.object == b.object && same_bits(a.transform, b.transform) && same_bits(a.aabb_min, b.aabb_min) &&
           same_bits(a.aabb_max, b.aabb_max) && same_bits(a.leaf_min, b.leaf_min) && same_bits(a.leaf_max, b.leaf_max);
}

// The objects the filter accepts whose broadphase boxes touch the sweep's box, grown by the slack:
// every object the sweep's broadphase ray test can hand to the narrow phase is among them.
std::vector<SweepMemo::Met> reachable(const PhysicsWorld& world, const btConvexShape& shape, const btTransform& from,
                                      const btTransform& to, const QueryFilter& filter) {
    btVector3 min0, max0, min1, max1;
    shape.getAabb(from, min0, max0);
    shape.getAabb(to, min1, max1);
    const btVector3 slack(MEMO_BOX_SLACK, MEMO_BOX_SLACK, MEMO_BOX_SLACK);
    btVector3 lo = min0, hi = max0;
    lo.setMin(min1);
    hi.setMax(max1);
    struct Collect : btBroadphaseAabbCallback {
        const QueryFilter* filter = nullptr;
        std::vector<SweepMemo::Met> out;
        bool process(const btBroadphaseProxy* proxy) override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (filter->accepts(object)) out.push_back(met_of(object));
            return true;
        }
    } collect;
    collect.filter = &filter;
    world.impl().broadphase.aabbTest(lo - slack, hi + slack, collect);
    return std::move(collect.out);
}

bool same_neighbourhood(const std::vector<SweepMemo::Met>& then, const std::vector<SweepMemo::Met>& now) {
    if (then.size() != now.size()) return false;
    for (const SweepMemo::Met& n : now) {
        auto it = std::find_if(then.begin(), then.end(), [&](const SweepMemo::Met& t) { return t.object == n.object; });
        if (it == then.end() || !same_met(*it, n)) return false;
    }
    return true;
}

// Whether `hit`, the sweep's answer, is one that no order of meeting the objects could change: the
// closest accepted hit of exactly one of them (or of none), each swept alone.
bool answer_is_unique(const btConvexShape& shape, const btTransform& from, const btTransform& to, const Vec3& motion,
                      const QueryFilter& filter, const std::vector<SweepMemo::Met>& met, const SweepHit& hit) {
    if (met.size() < 2) return !hit.hit || (met.size() == 1 && met.front().object == hit.object);
    const float len = glm::length(motion);
    bool found = false;
    for (const SweepMemo::Met& m : met) {
        SweepCallback cb(filter, to_bt(motion / len));
        auto* object = const_cast<btCollisionObject*>(m.object);
        btCollisionWorld::objectQuerySingle(&shape, from, to, object, object->getCollisionShape(),
                                            object->getWorldTransform(), cb, 0.0f);
        const SweepHit& alone = cb.best;
        if (!alone.hit) continue;
        if (!hit.hit) return false;
        if (m.object == hit.object) {
            if (alone.fraction != hit.fraction || !same_bits(to_bt(alone.point), to_bt(hit.point)) ||
                !same_bits(to_bt(alone.normal), to_bt(hit.normal)) || alone.shape != hit.shape)
                return false;
            found = true;
        } else if (!(alone.fraction > hit.fraction)) {
            return false;
        }
    }
    return found || !hit.hit;
}

}  // namespace

SweepHit sweep_shape(const PhysicsWorld& world, const btConvexShape& shape, const btTransform& from,
                     const Vec3& motion, const QueryFilter& filter, SweepMemo& memo) {
    const bool again = memo.asked && memo.shape == &shape && same_bits(memo.from, from) && same_bits(memo.motion, motion) &&
                       same_filter(memo.filter, filter);
    const float len = glm::length(motion);
    // Lists of exceptions may change in place, and a sweep too short to cast needs no memo.
    const bool memorable = again && !filter.exclude && len > 1e-7f;
    btTransform to = from;
    to.setOrigin(from.getOrigin() + to_bt(motion));
    std::vector<SweepMemo::Met> around;
    if (memorable) {
        around = reachable(world, shape, from, to, filter);
        if (memo.answers && memo.generation == world.impl().generation && same_neighbourhood(memo.met, around))
            return memo.result;
    }
    SweepHit hit = sweep_shape(world, shape, from, motion, filter);
    memo.asked = true;
    memo.answers = false;
    memo.shape = &shape;
    memo.from = from;
    memo.motion = motion;
    memo.filter = filter;
    if (memorable && answer_is_unique(shape, from, to, motion, filter, around, hit)) {
        memo.answers = true;
        memo.generation = world.impl().generation;
        memo.met = std::move(around);
        memo.result = hit;
    }
    return hit;
}

void mark_changed(PhysicsWorld::Impl& world) {
    static std::atomic<uint64_t> marks{0};
    world.generation = marks.fetch_add(1, std::memory_order_relaxed) + 1;
}

void collect_contacts(const PhysicsWorld& world, btCollisionObject& object, const QueryFilter& filter,
                      float max_distance, std::vector<ContactPoint>& out) {
    ContactCallback cb(filter, &object, max_distance, out);
    world.impl().world.contactTest(&object, cb);
}

// ---------------------------------------------------------------- the world

PhysicsWorld::PhysicsWorld(World3D&) : impl_(std::make_unique<Impl>()) {
    impl_->pair_filter = std::make_unique<PairFilter>();
    impl_->world.getPairCache()->setOverlapFilterCallback(impl_->pair_filter.get());
    impl_->world.setGravity(to_bt(gravity_));
    mark_changed(*impl_);
}

PhysicsWorld::~PhysicsWorld() {
    // Objects still inside (a world that dies before its nodes) simply lose their collision.
    for (CollisionObject* o : objects_) {
        o->release_backend();
        o->world_ = nullptr;
    }
    objects_.clear();
    if (auto list = registry_.lock()) std::erase(*list, this);
}

void PhysicsWorld::set_gravity(const Vec3& gravity) {
    if (!math::is_finite(gravity)) return;
    gravity_ = gravity;
    impl_->world.setGravity(to_bt(gravity));
    for (CollisionObject* o : objects_)
        if (auto* rb = dynamic_cast<RigidBody*>(o)) rb->set_gravity_scale(rb->gravity_scale());
}

void PhysicsWorld::add_object(CollisionObject* object) {
    object->world_ = this;
    object->serial_ = next_serial_++;
    objects_.push_back(object);
}

void PhysicsWorld::remove_object(CollisionObject* object, bool notify) {
    std::erase(objects_, object);
    // Areas may remove objects while told; walk a snapshot of weak handles.
    std::vector<WeakRef<Area>> areas;
    for (CollisionObject* o : objects_)
        if (o->body_type() == CollisionObject::Type::Area)
            if (auto* a = dynamic_cast<Area*>(o)) areas.emplace_back(a);
    for (auto& a : areas)
        if (Area* area = a.get(); area && area->physics_world() == this) area->forget(object, notify);
}

void PhysicsWorld::step(double delta) {
    if (!(delta > 0.0)) return;
    impl_->world.stepSimulation(btScalar(delta), 0, btScalar(delta));
    ++steps_;
    // Every step walks every object: the kind each was made as rules most of them out before the
    // dynamic_cast (a RigidBody is made Rigid, an AnimatableBody Animatable, an Area an Area).
    using Type = CollisionObject::Type;
    for (size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i]->body_type() == Type::Rigid)
            if (auto* rb = dynamic_cast<RigidBody*>(objects_[i])) rb->sync_from_solver();
    for (size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i]->body_type() == Type::Animatable)
            if (auto* ab = dynamic_cast<AnimatableBody*>(objects_[i])) ab->measure_step(delta);
    std::vector<WeakRef<Area>> areas;
    for (CollisionObject* o : objects_)
        if (o->body_type() == Type::Area)
            if (auto* a = dynamic_cast<Area*>(o)) areas.emplace_back(a);
    for (auto& a : areas)
        if (Area* area = a.get(); area && area->physics_world() == this) area->update_overlaps();
}

// ---------------------------------------------------------------- queries

std::optional<RayHit> PhysicsWorld::intersect_ray(const Vec3& from, const Vec3& to, uint32_t mask,
                                                  const ExcludeList& exclude, bool hit_areas) const {
    if (!math::is_finite(from) || !math::is_finite(to) || glm::length(to - from) < 1e-7f) return std::nullopt;
    QueryFilter filter;
    filter.mask = mask;
    filter.exclude = &exclude;
    filter.areas = hit_areas;
    RayCallback cb(filter);
    impl_->world.rayTest(to_bt(from), to_bt(to), cb);
    if (!cb.hasHit()) return std::nullopt;
    RayHit hit;
    hit.point = from + (to - from) * float(cb.m_closestHitFraction);
    btVector3 n = cb.normal.fuzzyZero() ? btVector3(0, 1, 0) : cb.normal.normalized();
    hit.normal = from_bt(n);
    hit.collider = owner_of(cb.m_collisionObject);
    hit.shape = shape_index_of(cb.m_collisionObject, cb.child);
    return hit;
}

std::vector<Node*> PhysicsWorld::intersect_shape(const Shape& shape, const Transform& transform, uint32_t mask,
                                                 const ExcludeList& exclude, float margin, int max_results,
                                                 bool hit_areas) const {
    if (max_results == 0) return {};
    auto query = make_query_shape(shape, margin);
    if (!query) {
        if (!shape.is_convex()) Log::warning("Physics: shape queries take convex shapes only; a triangle mesh was given");
        return {};
    }
    btCollisionObject probe;
    probe.setCollisionShape(query.get());
    probe.setWorldTransform(to_bt(transform));
    QueryFilter filter;
    filter.mask = mask;
    filter.exclude = &exclude;
    filter.areas = hit_areas;
    std::vector<ContactPoint> contacts;
    collect_contacts(*this, probe, filter, 0.0f, contacts);
    std::vector<CollisionObject*> found;
    for (const ContactPoint& c : contacts)
        if (CollisionObject* o = owner_of(c.other)) found.push_back(o);
    return unique_in_serial_order(std::move(found), max_results);
}

ShapeCastResult PhysicsWorld::cast_shape(const Shape& shape, const Transform& transform, const Vec3& motion,
                                         uint32_t mask, const ExcludeList& exclude, float margin, bool hit_areas) const {
    ShapeCastResult result;
    auto query = make_query_shape(shape, margin);
    if (!query || !math::is_finite(motion)) return result;
    QueryFilter filter;
    filter.mask = mask;
    filter.exclude = &exclude;
    filter.areas = hit_areas;

    // Starting inside something: no motion is safe.
    btCollisionObject probe;
    probe.setCollisionShape(query.get());
    probe.setWorldTransform(to_bt(transform));
    std::vector<ContactPoint> contacts;
    collect_contacts(*this, probe, filter, -CAST_START_OVERLAP, contacts);
    if (!contacts.empty()) {
        auto deepest = std::min_element(contacts.begin(), contacts.end(),
                                        [](const auto& a, const auto& b) { return a.distance < b.distance; });
        result.hit = true;
        result.safe_fraction = result.unsafe_fraction = 0.0f;
        result.point = deepest->point;
        result.normal = deepest->normal;
        result.collider = owner_of(deepest->other);
        result.shape = deepest->shape;
        return result;
    }
    SweepHit hit = sweep_shape(*this, *query, to_bt(transform), motion, filter);
    if (!hit.hit) return result;
    float len = glm::length(motion);
    result.hit = true;
    result.unsafe_fraction = hit.fraction;
    result.safe_fraction = std::max(0.0f, hit.fraction - CAST_SAFE_GAP / len);
    result.point = hit.point;
    result.normal = hit.normal;
    result.collider = owner_of(hit.object);
    result.shape = hit.shape;
    return result;
}

}  // namespace engine
