#pragma once
// InventoryContract: what the wolf and its staged actions use of the inventory component (the wolf's
// child "Inventory"): whether it holds an item, adding a taken item's record, opening and closing the
// wheel, and dropping what was collected since the last checkpoint. The component node derives from
// it; callers find it with dynamic_cast.
#include <string>

#include "inventory/inventory_record.h"

namespace engine { class Node; }

namespace woolbane {

class InventoryContract {
public:
    virtual ~InventoryContract() = default;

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
