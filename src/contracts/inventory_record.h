#pragma once
// InventoryRecord: one entry of the inventory, shared by the inventory state, the component, the
// wheel, the saves and the items: which item it is, its class, its label and icon, and whether it was
// committed at a checkpoint (`kept`) or collected since the last one.
#include <string>

namespace woolbane {

struct InventoryRecord {
    // No class: the empty hand. A record left without a class is refused by the inventory.
    static constexpr int NO_CLASS = 65535;

    std::string id;
    int class_id = NO_CLASS;
    std::string label;
    std::string icon;
    bool kept = false;

    bool operator==(const InventoryRecord&) const = default;
};

}  // namespace woolbane
