#pragma once
// The effects' and character voices' node types, and the level's texture scroll factory.
namespace engine {
class ClassRegistry;
}

namespace woolbane {

void register_effects_classes(engine::ClassRegistry& registry);

}  // namespace woolbane
