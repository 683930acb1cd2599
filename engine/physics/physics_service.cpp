// PhysicsService: steps the tracked physics worlds after each fixed physics step.
#include "engine/physics/physics_service.h"

#include <algorithm>

namespace engine {

PhysicsService::PhysicsService(SceneTree& tree) : tree_(tree), worlds_(std::make_shared<PhysicsWorldList>()) {}

PhysicsService::~PhysicsService() = default;

void PhysicsService::after_physics_step(double delta) {
    if (tree_.paused()) return;
    // A world may die while another steps (signals); walk a copy and re-check membership.
    PhysicsWorldList snapshot = *worlds_;
    for (PhysicsWorld* w : snapshot)
        if (std::find(worlds_->begin(), worlds_->end(), w) != worlds_->end()) w->step(delta);
}

void PhysicsService::track(PhysicsWorld& world) {
    if (std::find(worlds_->begin(), worlds_->end(), &world) != worlds_->end()) return;
    worlds_->push_back(&world);
    world.set_registry(worlds_);
}

}  // namespace engine
