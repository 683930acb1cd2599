#pragma once
// WorldGuardPhysics: GuardPhysics over the guard's own physics world. The exclusions are gathered at
// every query, so sheep, rocks and the wolf that come and go are always left out.
#include <memory>

#include "actors/guard_physics.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/node.h"

namespace engine {
class CollisionObject;
class Shape;
}

namespace woolbane {

class WorldGuardPhysics : public GuardPhysics {
public:
    static constexpr const char* GROUNDED_GROUP = "grounded_npcs";

    WorldGuardPhysics(engine::CollisionObject& guard, engine::WeakRef<engine::Node> wolf);

    std::optional<engine::Vec3> ray(const engine::Vec3& from, const engine::Vec3& to, uint32_t mask) const override;
    float sweep_capsule(float radius, float height, const engine::Vec3& centre, const engine::Vec3& motion) const override;

    void set_wolf(engine::WeakRef<engine::Node> wolf) { wolf_ = std::move(wolf); }
    // The guard, the wolf and every member of "grounded_npcs" that is a physics body.
    engine::ExcludeList exclusions() const;

private:
    engine::CollisionObject& guard_;
    engine::WeakRef<engine::Node> wolf_;
    mutable std::shared_ptr<engine::Shape> capsule_;
};

}  // namespace woolbane
