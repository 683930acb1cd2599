#pragma once
// PhysicsWorld: the physics space of one World3D (obtained as world->ext<PhysicsWorld>()). Holds the
// collision of every body and area inside it, steps the rigid-body dynamics and answers ray and
// shape queries.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/world3d.h"

namespace engine {

class CollisionObject;
class Shape;

using PhysicsWorldList = std::vector<class PhysicsWorld*>;

class PhysicsWorld : public WorldExtension {
public:
    static constexpr float DEFAULT_GRAVITY = 9.8f;   // m/s² downward, for rigid bodies
    static constexpr int DEFAULT_MAX_RESULTS = 32;

    explicit PhysicsWorld(World3D& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void set_gravity(const Vec3& gravity);
    Vec3 gravity() const { return gravity_; }

    // One step of the rigid-body dynamics, then moving floors measure their velocity and areas
    // refresh their overlaps. The PhysicsService calls it after every fixed physics step.
    void step(double delta);
    uint64_t step_count() const { return steps_; }

    // Closest hit of the segment from -> to against bodies on a layer of `mask` (and areas when
    // hit_areas), leaving out `exclude`. Triangle meshes are hit from both faces.
    std::optional<RayHit> intersect_ray(const Vec3& from, const Vec3& to, uint32_t mask = ALL_LAYERS,
                                        const ExcludeList& exclude = {}, bool hit_areas = false) const;

    // Colliders overlapping a convex shape placed at `transform`, grown by `margin`, each once, in
    // the order they joined the world, at most max_results.
    std::vector<Node*> intersect_shape(const Shape& shape, const Transform& transform, uint32_t mask = ALL_LAYERS,
                                       const ExcludeList& exclude = {}, float margin = 0.0f,
                                       int max_results = DEFAULT_MAX_RESULTS, bool hit_areas = false) const;

    // Sweeps a convex shape from `transform` along `motion`: the first contact on the way.
    ShapeCastResult cast_shape(const Shape& shape, const Transform& transform, const Vec3& motion,
                               uint32_t mask = ALL_LAYERS, const ExcludeList& exclude = {}, float margin = 0.0f,
                               bool hit_areas = false) const;

    // Every object in the world, in registration order.
    const std::vector<CollisionObject*>& objects() const { return objects_; }

    // The list of live worlds this one removes itself from when it dies (set by PhysicsService).
    void set_registry(std::weak_ptr<PhysicsWorldList> registry) { registry_ = std::move(registry); }

    struct Impl;   // the back end, private to the physics module
    Impl& impl() const { return *impl_; }

private:
    friend class CollisionObject;
    void add_object(CollisionObject* object);
    void remove_object(CollisionObject* object, bool notify);

    std::unique_ptr<Impl> impl_;
    std::vector<CollisionObject*> objects_;
    Vec3 gravity_{0.0f, -DEFAULT_GRAVITY, 0.0f};
    uint64_t steps_ = 0;
    uint64_t next_serial_ = 1;
    std::weak_ptr<PhysicsWorldList> registry_;
};

}  // namespace engine
