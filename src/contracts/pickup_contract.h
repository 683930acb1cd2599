#pragma once
// PickupContract: what the inventory and the wolf's staged pick-up use of anything the wolf can pick
// up (the members of the group "inventory_pickups": the pickup base InventoryPickup and every item
// derived from it): the record it hands out, whether it lies in the world to be taken, taking it into
// an inventory and putting it back into the world. Callers find it with dynamic_cast.
#include <string>

#include "contracts/inventory_record.h"

namespace engine { class Node3D; }

namespace woolbane {

class InventoryContract;

class PickupContract {
public:
    static constexpr const char* GROUP = "inventory_pickups";

    virtual ~PickupContract() = default;

    // The pickup's own node: its place, its visibility.
    virtual engine::Node3D& item_node() = 0;

    // --- the record it hands out ---
    virtual std::string item_id() const = 0;
    virtual int class_id() const = 0;
    virtual std::string item_label() const = 0;
    virtual std::string icon_path() const = 0;
    virtual bool kept() const = 0;
    InventoryRecord record() const { return {item_id(), class_id(), item_label(), icon_path(), kept()}; }

    // Lying in the world, free to be taken.
    virtual bool available() const = 0;
    virtual void set_available(bool available) = 0;

    // Takes the pickup into the inventory; false when it is not available or the inventory refuses it.
    virtual bool collect(InventoryContract& inventory) = 0;
    // Back into the world: available and shown.
    virtual void restore() = 0;
};

}  // namespace woolbane
