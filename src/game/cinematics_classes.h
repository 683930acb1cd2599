#pragma once
// The model actor's node type and its use as the level's model factory, the dialogue triggers,
// the sequence player and the intro director, set up at start-up.
namespace engine {
class ClassRegistry;
}

namespace woolbane {

void register_cinematics_classes(engine::ClassRegistry& registry);

}  // namespace woolbane
