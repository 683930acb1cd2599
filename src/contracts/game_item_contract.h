#pragma once
// GameItemContract: what the inventory, the wolf's staged actions and the wolf use of an item
// (GameItem), besides what every pickup offers (PickupContract: its record, whether it lies in the
// world, collect and restore): whether the wolf can pick it up and who holds it, and the operations
// that take it out, put it away and use it. The item node (a 3D node, derived from the pickup base)
// derives from it; callers find it with dynamic_cast. The optional hooks answer "not offered" by
// default.
#include <optional>
#include <string>

#include "engine/core/math.h"
#include "contracts/pickup_contract.h"
#include "contracts/action_stage.h"

namespace engine {
class Node;
class Node3D;
}

namespace woolbane {

class InventoryContract;

struct ItemUseResult {
    bool success = false;
    bool consumed = false;
};

// The pickup part is a virtual base: the pickup base implements it once for the item.
class GameItemContract : public virtual PickupContract {
public:
    ~GameItemContract() override = default;

    // --- where it is ---
    virtual bool deployed() const = 0;    // set down in the world by a use
    virtual engine::Node* holder() const = 0;
    virtual void set_holder(engine::Node* holder) = 0;
    virtual InventoryContract* owning_inventory() const = 0;
    virtual void set_owning_inventory(InventoryContract* inventory) = 0;
    // True while the actor stands on the floor close enough to take it.
    virtual bool can_pickup(engine::Node& actor) const = 0;
    // Hides the floating "E · label" hint.
    virtual void hide_hint() = 0;

    // --- operations ---
    virtual void equip_to(engine::Node& actor) = 0;   // in the actor's hand, shown
    virtual void store() = 0;                         // switched off, no holder, hidden
    virtual void deactivate() = 0;
    virtual ItemUseResult use_item(engine::Node& actor) = 0;

    // --- optional hooks of some classes ---
    virtual void prepare_held_visual() {}
    // The held transform the staged take-out flies the item into; none: the hand rule.
    virtual std::optional<engine::Transform> attachment_transform(engine::Node& actor) const { return std::nullopt; }
    // An item with stages of its own appends them and answers true.
    virtual bool append_store_stages(ActionStages& stages, engine::Node& actor) { return false; }
    virtual bool append_equip_stages(ActionStages& stages, engine::Node& actor) { return false; }
    // Puts the item in hand at once when a staged take-out is cancelled; false: not offered.
    virtual bool finish_equip(engine::Node& actor) { return false; }
    // Plays a sound file on the item's own player unless that player is busy; nothing when not offered.
    virtual void play_item_sound(const std::string& path, bool loop = false) {}
};

}  // namespace woolbane
