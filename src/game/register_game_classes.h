#pragma once
// The game's node types, registered with the engine's class registry before the first scene loads.
namespace engine {
class ClassRegistry;
}

namespace woolbane {

// Each area adds its types here: registry.register_type<TovikController>("TovikController");
void register_game_classes(engine::ClassRegistry& registry);

}  // namespace woolbane
