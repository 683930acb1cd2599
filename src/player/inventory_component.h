#pragma once
// InventoryComponent: the wolf's inventory, its child node "Inventory". It owns the record store and
// the item wheel, turns the inventory, action, use and cancel keys into wheel turns, equips, uses and
// interactions, keeps the world object that belongs to each record, and chooses what the action key
// acts on (the action prompt asks it every frame).
//
// The wheel is used by holding the inventory key: it opens on the empty hand, a held move_left or
// move_right turns it once every TURN_DURATION, and letting go equips what it shows (letting go at
// once puts the held item away); cancel closes it keeping the held item. While it is open the wolf's
// inventory_controls_locked is set.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/signal.h"
#include "contracts/inventory_contract.h"
#include "inventory/inventory_state.h"
#include "contracts/localization_contract.h"

namespace woolbane {

class OriginalInventoryWheel;
class PickupContract;
class TovikController;

class InventoryComponent : public engine::Node, public InventoryContract, public LocalizationContract {
public:
    static constexpr const char* TYPE_NAME = "InventoryComponent";
    static constexpr const char* NODE_NAME = "Inventory";
    static constexpr const char* WHEEL_SCENE = "scenes/ui/InventoryWheel";
    static constexpr float PICKUP_REACH = 2.5f;   // metres; a pickup at exactly this distance is out of reach
    // Wheel messages (interface texts, translated).
    static constexpr const char* PICKED_UP = "Recogido: ";
    static constexpr const char* UNNAMED = "Objeto";
    static constexpr const char* USE_PENDING = "%s: uso pendiente de implementar";

    explicit InventoryComponent(std::string name = NODE_NAME);
    ~InventoryComponent() override;
    const char* type_name() const override { return TYPE_NAME; }

    InventoryState state;
    // Items that set themselves down in the world refuse while it is false (the tutorial sets it).
    bool allow_world_placement = true;
    // A record (none: the empty hand) has just been chosen for the hand; the component itself swaps
    // the world objects on it.
    engine::Signal<std::optional<InventoryRecord>> equipped;

    OriginalInventoryWheel* wheel() const;
    bool wheel_open() const override { return wheel_open_; }
    const std::string& equipped_id() const { return equipped_id_; }
    engine::Node* equipped_node() const override { return equipped_node_.get(); }
    // The world object remembered for a record id; nullptr when none was given or it is gone.
    engine::Node* pickup_node(const std::string& id) const override;
    std::vector<InventoryRecord> records() const override { return state.items(); }
    // Seconds until the wheel may turn again.
    double turn_lockout() const { return turn_lockout_; }

    // --- the wheel ---
    // False while the wolf carries an object or a sheep; otherwise whether it can use its inventory.
    bool can_open() const;
    // Opens on the empty hand and locks the wolf's movement; true at once when already open.
    bool open_wheel() override;
    // A choosing close puts the selected class's newest record in hand (staged); a cancelled one
    // re-selects the class of the record in hand and equips nothing.
    void close_wheel(bool cancelled = false) override;
    // One step backward (negative direction) or forward; false while closed or locked out.
    bool turn(int direction);

    // --- items ---
    // Stores the record, remembers its world object and selects its class; `equip_immediately` also
    // puts it in hand at once. False when the store refuses the record.
    bool add_item(const InventoryRecord& record, engine::Node* pickup, bool equip_immediately) override;
    // Uses the item in hand; true when the use counted.
    bool use_selected();
    // What the action key does: acts on the interaction target, else uses the selected item.
    void interact_or_use();
    // What the action key would act on now, or nullptr.
    engine::Node* interaction_target() const override;
    // Swaps the world objects for the record now chosen (none: the empty hand): staged through the
    // wolf's sequencer when a choosing close announced it, else at once.
    void equip_world_item(const std::optional<InventoryRecord>& record);
    // The labels of the stored records read again from the item definitions, translated.
    void reload_localization() override;

    // --- InventoryContract ---
    engine::Node* actor_node() const override { return parent(); }
    bool has_item(const std::string& id) const override { return state.has(id); }
    bool remove_item(const std::string& id) override { return state.remove(id); }
    std::optional<InventoryRecord> record_of(const std::string& id) const override {
        const InventoryRecord* found = state.find(id);
        return found ? std::optional<InventoryRecord>(*found) : std::nullopt;
    }
    bool return_record(const InventoryRecord& record, engine::Node* pickup) override;
    bool world_placement_allowed() const override { return allow_world_placement; }
    // Slides the wheel's picture in or out without opening the wheel (the staged pick-up shows the
    // new item this way).
    void set_wheel_open(bool open) override;
    void drop_uncommitted() override { state.drop_uncommitted(); }
    void commit_at_checkpoint() override { state.commit_at_checkpoint(); }
    engine::Node* wheel_node() const override;
    std::optional<InventoryRecord> selected_record() const override { return state.get_selected_object(); }
    // Puts the item in hand away at once (the climb grabbing a wall); the selection stays.
    void put_away_held() override;
    // The hand emptied at once: no selection, no record in hand, the held item put away as an
    // immediate swap with the empty hand.
    void empty_hand() override;
    void clear_for_restore() override {
        equipped_id_.clear();
        state.reset();
    }
    void clear_selection() override { state.clear_selection(); }

protected:
    void on_ready() override;
    void on_input(engine::InputEvent& event) override;
    void process(double delta) override;

private:
    TovikController* actor() const;
    void make_wheel();
    void announce(const std::optional<InventoryRecord>& record, bool animated_choice);
    void show_message(const std::string& text) override;
    void on_store_changed();
    void on_rolled_back(const std::vector<InventoryRecord>& items);
    // The nearest available pickup within reach that the wolf can pick up, in scene order.
    PickupContract* nearest_pickup(TovikController& wolf) const;

    engine::WeakRef<OriginalInventoryWheel> wheel_;
    bool wheel_open_ = false;
    // One lock-out serves both the turn itself and the repeat of a held direction: a turn sets it.
    double turn_lockout_ = 0.0;
    std::string equipped_id_;
    engine::WeakRef<engine::Node> equipped_node_;
    std::map<std::string, engine::WeakRef<engine::Node>> pickup_nodes_;   // entries are never removed
    bool animated_choice_ = false;   // a choosing close is announcing its choice
};

}  // namespace woolbane
