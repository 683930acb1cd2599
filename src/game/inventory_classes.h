#pragma once
// Registration of the inventory's node types with the scene class registry.
namespace engine { class ClassRegistry; }

namespace woolbane {

void register_inventory_classes(engine::ClassRegistry& registry);

}  // namespace woolbane
