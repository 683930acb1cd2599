// Registration of the inventory's node types: the wheel (the root of scenes/ui/InventoryWheel), the
// component and the pickup base.
#include "game/inventory_classes.h"

#include "engine/scene/class_registry.h"
#include "player/inventory_component.h"
#include "inventory/inventory_pickup.h"
#include "inventory/original_inventory_wheel.h"

namespace woolbane {

void register_inventory_classes(engine::ClassRegistry& registry) {
    registry.register_type<OriginalInventoryWheel>(OriginalInventoryWheel::TYPE_NAME);
    registry.register_type<InventoryComponent>(InventoryComponent::TYPE_NAME);
    registry.register_type<InventoryPickup>(InventoryPickup::TYPE_NAME);
}

}  // namespace woolbane
