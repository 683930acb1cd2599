// InventoryPickup: collecting into an inventory and coming back into the world.
#include "inventory/inventory_pickup.h"

#include "engine/scene/settings_reader.h"
#include "contracts/inventory_contract.h"
#include "inventory/inventory_state.h"

namespace woolbane {

InventoryPickup::InventoryPickup(std::string name) : engine::Node3D(std::move(name)) {}

void InventoryPickup::apply_settings(const nlohmann::json& settings) {
    engine::Node3D::apply_settings(settings);
    using engine::SettingsReader;
    SettingsReader::read_string(settings, "item_id", item_id_, *this);
    SettingsReader::read_int(settings, "class_id", class_id_, *this, 0, InventoryState::CLASS_COUNT - 1);
    SettingsReader::read_string(settings, "item_label", item_label_, *this);
    SettingsReader::read_string(settings, "icon_path", icon_path_, *this);
    SettingsReader::read_bool(settings, "kept", kept_, *this);
    SettingsReader::read_bool(settings, "available", available_, *this);
}

void InventoryPickup::on_ready() {
    engine::Node3D::on_ready();
    if (item_id_.empty()) item_id_ = path();
    add_to_group(GROUP);
}

bool InventoryPickup::collect(InventoryContract& inventory) {
    if (!available_) return false;
    if (!inventory.add_item(record(), this, true)) return false;
    available_ = false;
    set_visible(false);
    return true;
}

void InventoryPickup::restore() {
    available_ = true;
    set_visible(true);
}

}  // namespace woolbane
