// Registers the physics node types with the class registry.
#include "engine/physics/physics_module.h"

#include "engine/physics/animatable_body.h"
#include "engine/physics/area.h"
#include "engine/physics/character_body.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/static_body.h"
#include "engine/scene/class_registry.h"

namespace engine {

void register_physics_classes(ClassRegistry& registry) {
    registry.register_type<StaticBody>("StaticBody");
    registry.register_type<AnimatableBody>("AnimatableBody");
    registry.register_type<RigidBody>("RigidBody");
    registry.register_type<Area>("Area");
    registry.register_type<CharacterBody>("CharacterBody");
}

}  // namespace engine
