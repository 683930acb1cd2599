#pragma once
// InventoryContract: what the wolf, its staged actions and the pickups use of the inventory component
// (the wolf's child "Inventory"): whose it is, whether it holds an item, adding a taken item's record,
// sliding the wheel's picture in and out, and dropping what was collected since the last checkpoint.
// The component node derives from it; callers find it with dynamic_cast.
#include <string>

#include "contracts/inventory_record.h"

namespace engine { class Node; }

namespace woolbane {

class InventoryContract {
public:
    virtual ~InventoryContract() = default;

    // The actor whose inventory it is (the wolf), or nullptr.
    virtual engine::Node* actor_node() const = 0;
    // Whether the inventory's state holds a record with this item id.
    virtual bool has_item(const std::string& id) const = 0;
    // Adds the record of `pickup` (the item's world object); `equip_immediately` also puts it in hand.
    // False when the inventory refuses it.
    virtual bool add_item(const InventoryRecord& record, engine::Node* pickup, bool equip_immediately) = 0;
    // Slides the wheel in (showing the selected item's class) or out.
    virtual void set_wheel_open(bool open) = 0;
    // Drops every record not committed at a checkpoint, putting its pickup back into the world.
    virtual void drop_uncommitted() = 0;
};

}  // namespace woolbane
