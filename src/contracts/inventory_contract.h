#pragma once
// InventoryContract: what the wolf, its staged actions and the pickups use of the inventory component
// (the wolf's child "Inventory"): whose it is, whether it holds an item, adding a taken item's record,
// removing the record of an item that left the hand by its own use, whether items may set themselves
// down in the world, sliding the wheel's picture in and out, and dropping what was collected since
// the last checkpoint.
// It also answers what the wolf's users ask of the wheel and the hand: whether the wheel is open,
// opening and closing it, the held item's node and what the action key would act on. The component
// node derives from it; callers find it with dynamic_cast.
#include <optional>
#include <string>
#include <vector>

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
    // Removes the record with this item id (an item set down, lit or spent by its own use); false when
    // none has it.
    virtual bool remove_item(const std::string& id) { return false; }
    // Every record, in the order they were taken.
    virtual std::vector<InventoryRecord> records() const { return {}; }
    // The world object of an item taken into the inventory (its pickup), or nullptr.
    virtual engine::Node* pickup_node(const std::string& id) const { return nullptr; }
    // The record with this item id, or none.
    virtual std::optional<InventoryRecord> record_of(const std::string& id) const { return std::nullopt; }
    // Puts an item's record back quietly (no pick-up notice): `pickup` becomes its world object, and the
    // record is added unless one with its id is already there. False when the record is refused.
    virtual bool return_record(const InventoryRecord& record, engine::Node* pickup) { return false; }
    // Whether items that set themselves down in the world may do so now (the tutorial forbids it).
    virtual bool world_placement_allowed() const { return true; }
    // Slides the wheel in (showing the selected item's class) or out.
    virtual void set_wheel_open(bool open) = 0;
    // Drops every record not committed at a checkpoint, putting its pickup back into the world.
    virtual void drop_uncommitted() = 0;
    // What the wolf's users ask of the wheel and the hand; an inventory without a wheel answers none.
    // Keeps every record collected so far for good (a checkpoint was reached).
    virtual void commit_at_checkpoint() {}
    // The wheel: its node (nullptr without one), whether it is open, opening it (false when it may
    // not open now) and closing it, keeping the held item when `cancelled`.
    virtual engine::Node* wheel_node() const { return nullptr; }
    // A line of text the wheel shows for a while (an award, a pick-up); nothing without a wheel.
    virtual void show_message(const std::string& text) {}
    virtual bool wheel_open() const { return false; }
    virtual bool open_wheel() { return false; }
    virtual void close_wheel(bool cancelled = false) {}
    // The node of the item in hand (nullptr for the empty hand).
    virtual engine::Node* equipped_node() const { return nullptr; }
    // Puts the item in hand away at once and empties the hand; the wheel's selection stays.
    virtual void put_away_held() {}
    // Empties the hand at once and clears the wheel's selection too, as when the wolf turns to ice.
    virtual void empty_hand() { put_away_held(); }
    // What the action key acts on now: a pickup in reach, a world interactable, a climb zone; or nullptr.
    virtual engine::Node* interaction_target() const { return nullptr; }
    // The newest record of the class the wheel has selected (none: the empty hand).
    virtual std::optional<InventoryRecord> selected_record() const { return std::nullopt; }
    // A checkpoint restore: the hand's record forgotten and every record gone (the restore adds the
    // saved ones again), then, once they are back, no class selected.
    virtual void clear_for_restore() {}
    virtual void clear_selection() {}
};

}  // namespace woolbane
