#pragma once
// Registration of the creatures: scene descriptions name them by class, and the level builds make
// them from their entity records through the level object registry.
namespace engine {
class ClassRegistry;
}

namespace woolbane {

void register_actor_classes(engine::ClassRegistry& registry);

}  // namespace woolbane
