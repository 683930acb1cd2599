#pragma once
// The physics module's node types for scene descriptions: "StaticBody", "AnimatableBody",
// "RigidBody", "Area" and "CharacterBody".
namespace engine {

class ClassRegistry;

void register_physics_classes(ClassRegistry& registry);

}  // namespace engine
