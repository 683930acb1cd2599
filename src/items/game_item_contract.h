#pragma once
// GameItemContract: what the inventory, the wolf's staged actions and the wolf use of an item
// (GameItem): its inventory record's fields, whether it can be picked up and who holds it, and the
// operations that take it out, put it away and use it. The item node (a 3D node) derives from it;
// callers find it with dynamic_cast. The optional hooks answer "not offered" by default.
#include <optional>
#include <string>

#include "engine/core/math.h"
#include "player/action_stage.h"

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

class GameItemContract {
public:
    virtual ~GameItemContract() = default;

    // The item's own node: its place, its visibility.
    virtual engine::Node3D& item_node() = 0;

    // --- the inventory record ---
    virtual std::string item_id() const = 0;
    virtual int class_id() const = 0;
    virtual std::string item_label() const = 0;
    virtual std::string icon_path() const = 0;
    virtual bool kept() const = 0;

    // --- where it is ---
    virtual bool available() const = 0;   // lying in the world, free to be picked up
    virtual void set_available(bool available) = 0;
    virtual bool deployed() const = 0;    // set down in the world by a use
    virtual engine::Node* holder() const = 0;
    virtual void set_holder(engine::Node* holder) = 0;
    virtual InventoryContract* owning_inventory() const = 0;
    virtual void set_owning_inventory(InventoryContract* inventory) = 0;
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
};

}  // namespace woolbane
