#pragma once
// The studio's node types: the stand-in studio and its doors, and the level door.
namespace engine {
class ClassRegistry;
}

namespace woolbane {

void register_hub_classes(engine::ClassRegistry& registry);

}  // namespace woolbane
