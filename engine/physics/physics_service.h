#pragma once
// PhysicsService: the tree-wide service that steps the rigid-body dynamics of every physics world
// after each fixed physics step. Bodies create it when they first enter a tree, so an application
// needs no set-up; tree.service<PhysicsService>() also creates it.
#include <memory>

#include "engine/physics/physics_world.h"
#include "engine/scene/scene_tree.h"

namespace engine {

class PhysicsService : public TreeService {
public:
    explicit PhysicsService(SceneTree& tree);
    ~PhysicsService() override;

    // Steps every tracked world that still exists, in the order they were first used; nothing
    // moves while the tree is paused.
    void after_physics_step(double delta) override;

    // Makes sure `world` is stepped (called by bodies as they enter the tree).
    void track(PhysicsWorld& world);
    int world_count() const { return int(worlds_->size()); }

private:
    SceneTree& tree_;
    std::shared_ptr<PhysicsWorldList> worlds_;
};

}  // namespace engine
