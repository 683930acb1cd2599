#pragma once
// StandInItem: the item the pickups carry until the item catalogue gives each class its own. It has
// everything the inventory and the wolf's staged actions ask of an item (GameItemContract): it lies in
// the world showing its model until the wolf picks it up (the staged pick-up flies it into the
// inventory), hides while stored, follows the wolf's hand while held and goes back to where it lay
// when restored. Its use does nothing yet. Its label and icon come from the item definitions as an
// item's would.
#include <string>

#include "engine/core/math.h"
#include "inventory/inventory_pickup.h"
#include "contracts/game_item_contract.h"
#include "contracts/world_item_contract.h"
#include "contracts/localization_contract.h"
#include "contracts/wolf_held_item.h"

namespace woolbane {

class StandInItem : public InventoryPickup,
                    public GameItemContract,
                    public WorldItemContract,
                    public WolfHeldItem,
                    public LocalizationContract {
public:
    static constexpr const char* TYPE_NAME = "StandInItem";
    static constexpr const char* GROUP = "game_items";
    static constexpr const char* VISUAL_NAME = "Visual";
    static constexpr const char* CLASS_ICON_PATTERN = "assets/ui/inventory/icon_%d.png";
    static constexpr const char* SLUG_ICON_PATTERN = "assets/items/%s/icon.png";
    // Within reach of a wolf on the floor: this far apart horizontally and in height.
    static constexpr float PICKUP_RADIUS = 1.0f;
    static constexpr float PICKUP_HEIGHT = 0.5f;

    explicit StandInItem(std::string name = "Item");
    const char* type_name() const override { return TYPE_NAME; }

    // The model scene shown in the world and in hand ("" for none); set before attachment.
    std::string visual_scene;

    // --- PickupContract (the rest from the pickup base) ---
    // Handed to the wolf's staged pick-up when the inventory is the wolf's, else taken at once.
    bool collect(InventoryContract& inventory) override;
    // Back where it lay, available and shown.
    void restore() override;

    // --- GameItemContract ---
    bool deployed() const override { return deployed_; }
    engine::Node* holder() const override { return holder_.get(); }
    void set_holder(engine::Node* holder) override { holder_ = holder; }
    InventoryContract* owning_inventory() const override;
    void set_owning_inventory(InventoryContract* inventory) override;
    bool can_pickup(engine::Node& actor) const override;
    void hide_hint() override {}   // a stand-in shows no floating hint
    void equip_to(engine::Node& actor) override;
    void store() override;
    void deactivate() override {}
    ItemUseResult use_item(engine::Node& actor) override { return {}; }

    // --- WolfHeldItem (holder and deactivate above serve both) ---
    int item_class() const override { return class_id(); }
    void sync_held_pose() override { update_held_position(); }

    // --- WorldItemContract ---
    engine::Vec3 home_position() const override { return home_position_; }
    void set_home_position(const engine::Vec3& position) override { home_position_ = position; }

    // The label from the item definition, translated again.
    void reload_localization() override;

    // "visual_scene" or "original_scene", besides the pickup's fields.
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_ready() override;
    void physics_process(double delta) override;

private:
    // The hand rule: at the holder's hand, facing where the wolf faces, world up kept up.
    void update_held_position();

    bool deployed_ = false;
    engine::WeakRef<engine::Node> holder_;
    engine::WeakRef<engine::Node> owning_inventory_;
    engine::Vec3 home_position_{0.0f};
    std::string definition_label_;   // the definition's Spanish source label, "" without one
};

}  // namespace woolbane
