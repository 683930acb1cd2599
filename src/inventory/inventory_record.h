#pragma once
// InventoryRecord: one entry of the inventory, shared by the inventory state, the component, the
// wheel, the saves and the items: which item it is, its class, its label and icon, and whether it was
// committed at a checkpoint (`kept`) or collected since the last one.
#include <string>

namespace woolbane {

struct InventoryRecord {
    std::string id;
    int class_id = 0;
    std::string label;
    std::string icon;
    bool kept = false;
};

}  // namespace woolbane
