#pragma once
// InventoryPickup: the base of everything the wolf can pick up into its inventory. It lies in the
// world as a 3D object, hands its record to an inventory when collected (hiding itself) and comes back
// into the world when restored. Every item derives from it. When attached it joins the group
// "inventory_pickups"; an item id still empty then becomes the object's path in the scene tree, so
// that two pickups left without one never collide.
#include <string>

#include "engine/scene/node3d.h"
#include "contracts/pickup_contract.h"

namespace woolbane {

class InventoryPickup : public engine::Node3D, public virtual PickupContract {
public:
    static constexpr const char* TYPE_NAME = "InventoryPickup";
    static constexpr int DEFAULT_CLASS = 10;
    static constexpr const char* DEFAULT_LABEL = "Cohete";

    explicit InventoryPickup(std::string name = "Pickup");
    const char* type_name() const override { return TYPE_NAME; }

    // --- PickupContract ---
    engine::Node3D& item_node() override { return *this; }
    std::string item_id() const override { return item_id_; }
    int class_id() const override { return class_id_; }
    std::string item_label() const override { return item_label_; }
    std::string icon_path() const override { return icon_path_; }
    bool kept() const override { return kept_; }
    bool available() const override { return available_; }
    void set_available(bool available) override { available_ = available; }
    // Offers the record to the inventory, to be equipped at once; accepted, the pickup is no longer
    // available and hides.
    bool collect(InventoryContract& inventory) override;
    // Available again and shown.
    void restore() override;

    void set_item_id(std::string id) { item_id_ = std::move(id); }
    void set_class_id(int class_id) { class_id_ = class_id; }
    void set_item_label(std::string label) { item_label_ = std::move(label); }
    void set_icon_path(std::string path) { icon_path_ = std::move(path); }
    void set_kept(bool kept) { kept_ = kept; }

    // "item_id", "class_id" (0..199), "item_label", "icon_path", "kept", "available".
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_ready() override;

private:
    std::string item_id_;
    int class_id_ = DEFAULT_CLASS;
    std::string item_label_ = DEFAULT_LABEL;
    std::string icon_path_;
    bool kept_ = false;
    bool available_ = true;
};

}  // namespace woolbane
