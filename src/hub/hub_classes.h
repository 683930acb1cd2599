#pragma once
// The studio stand-in's node types.
namespace engine {
class ClassRegistry;
}

namespace woolbane {

void register_hub_classes(engine::ClassRegistry& registry);

}  // namespace woolbane
