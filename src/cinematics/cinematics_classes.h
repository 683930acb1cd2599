#pragma once
// The model actor's node type and its use as the level's model factory, set up at start-up.
namespace engine {
class ClassRegistry;
}

namespace woolbane {

void register_cinematics_classes(engine::ClassRegistry& registry);

}  // namespace woolbane
