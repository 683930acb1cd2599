#pragma once
// ItemCatalog: the table of the item classes the level builds, the tutorial and the item lab create
// by class id, and the one way to create them. Static, never made. A class whose own item is not
// built yet is created as a plain item of that class: it can be picked up, held and stored, and its
// use does nothing.
#include <array>
#include <memory>
#include <string>

namespace woolbane {

class GameItem;

class ItemCatalog {
public:
    ItemCatalog() = delete;

    struct ItemClass {
        int class_id;
        const char* name;                       // the class of item it stands for
        std::unique_ptr<GameItem> (*make)();    // a new object of that class
    };
    static const std::array<ItemClass, 10> CLASSES;

    // The entry of a class id; nullptr for a kind not in the table.
    static const ItemClass* find(int kind);
    // A new item of the class, not yet attached, with `class_id` = kind and `item_id` = id; nullptr for
    // a kind not in the table. The caller sets its other fields, then attaches it.
    static std::unique_ptr<GameItem> create_item(int kind, const std::string& id = "");
};

}  // namespace woolbane
