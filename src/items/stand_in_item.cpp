// StandInItem: picking up, holding, storing and restoring, without a use of its own.
#include "items/stand_in_item.h"

#include <cmath>

#include "models/original_cinematic_actor.h"
#include "engine/core/format_checked.h"
#include "engine/io/resource_fs.h"
#include "engine/physics/character_body.h"
#include "engine/scene/settings_reader.h"
#include "contracts/inventory_contract.h"
#include "inventory/item_definitions.h"
#include "text/game_localization.h"
#include "contracts/wolf_actions.h"
#include "contracts/wolf_body.h"

namespace woolbane {

// Takes an item through lying in the world, being held and being stored. on_ready fetches label,
// icon and model and notes the home position; collect moves the item into an inventory; equip_to
// ties it to a holder, whose hand physics_process then tracks. store and restore both drop the
// holder, which ends that tracking.
StandInItem::StandInItem(std::string name) : InventoryPickup(std::move(name)) {}

void StandInItem::apply_settings(const nlohmann::json& settings) {
    InventoryPickup::apply_settings(settings);
    engine::SettingsReader::read_string(settings, "visual_scene", visual_scene, *this);
    // Both keys fill the same field, and this one is read last, so it wins when both are given.
    engine::SettingsReader::read_string(settings, "original_scene", visual_scene, *this);
}

void StandInItem::on_ready() {
    InventoryPickup::on_ready();
    const auto definitions = ItemDefinitions::read();
    if (auto it = definitions.find(class_id()); it != definitions.end()) {
        definition_label_ = it->second.label;
        if (!definition_label_.empty()) set_item_label(GameLocalization::ui(definition_label_));
        const std::string class_icon = engine::format_checked(CLASS_ICON_PATTERN, class_id());
        // The class icon comes first: class 80 looks for assets/ui/inventory/icon_80.png. The slug
        // path is the fallback and is set without checking that its file exists.
        set_icon_path(engine::ResourceFS::exists(class_icon) ? class_icon
                                                             : engine::format_checked(SLUG_ICON_PATTERN, it->second.slug));
    }
    // A child already named Visual is kept, so the model is not added twice.
    if (!visual_scene.empty() && !find_child(VISUAL_NAME)) {
        std::unique_ptr<engine::Node> model = OriginalCinematicActor::instantiate_model(visual_scene);
        model->set_name(VISUAL_NAME);
        add_child(std::move(model));
    }
    home_position_ = global_position();
    add_to_group(GROUP);
}

void StandInItem::reload_localization() {
    if (!definition_label_.empty()) set_item_label(GameLocalization::ui(definition_label_));
}

InventoryContract* StandInItem::owning_inventory() const { return dynamic_cast<InventoryContract*>(owning_inventory_.get()); }

void StandInItem::set_owning_inventory(InventoryContract* inventory) {
    owning_inventory_ = dynamic_cast<engine::Node*>(inventory);
}

// ------------------------------------------------------------------------------------------------
// Into the inventory and back

bool StandInItem::collect(InventoryContract& inventory) {
    if (!available()) return false;
    if (auto* wolf = dynamic_cast<WolfBody*>(inventory.actor_node())) {
        // The staged pick-up takes over completely: its result is returned as it is, and none of
        // the steps below run.
        if (WolfActions* actions = wolf->companions().item_actions()) return actions->pickup(*this, inventory);
    }
    // The item is withdrawn before the inventory sees it. A refusal makes it available again, and
    // the owner is recorded only after add_item succeeds.
    set_available(false);
    deployed_ = false;
    deactivate();
    if (!inventory.add_item(record(), this, true)) {
        set_available(true);
        return false;
    }
    set_owning_inventory(&inventory);
    return true;
}

bool StandInItem::can_pickup(engine::Node& actor) const {
    auto* body = dynamic_cast<engine::CharacterBody*>(&actor);
    if (!available() || !body || !body->is_on_floor()) return false;
    const engine::Vec3 d = global_position() - body->global_position();
    // Comparing squares avoids a root, and both limits are inclusive. Offsets of 0.6 and 0.7 m
    // give 0.85 and pass; 0.8 and 0.8 m give 1.28 and fail, though each is below 1 m.
    return std::fabs(d.y) <= PICKUP_HEIGHT && d.x * d.x + d.z * d.z <= PICKUP_RADIUS * PICKUP_RADIUS;
}

void StandInItem::equip_to(engine::Node& actor) {
    holder_ = &actor;
    set_available(false);
    deployed_ = false;
    set_visible(true);
    // Moves the item to the hand at once instead of showing it at its old place until the next
    // physics step.
    update_held_position();
}

void StandInItem::store() {
    deactivate();
    holder_.reset();
    deployed_ = false;
    set_visible(false);
}

void StandInItem::restore() {
    deactivate();
    holder_.reset();
    deployed_ = false;
    set_global_position(home_position_);
    InventoryPickup::restore();
}

// ------------------------------------------------------------------------------------------------
// In hand

void StandInItem::physics_process(double) {
    if (holder_) update_held_position();
}

void StandInItem::update_held_position() {
    auto* wolf = dynamic_cast<WolfBody*>(holder_.get());
    if (!wolf) return;
    engine::Vec3 forward = wolf->item_facing();
    forward.y = 0.0f;
    // A wolf facing straight up or down leaves no horizontal part, so +Z stands in. A level unit
    // vector here keeps the basis below orthonormal: for +Z, the cross product gives +X.
    forward = engine::math::safe_normalized(forward, engine::Vec3(0, 0, 1));
    const engine::Vec3 up(0.0f, 1.0f, 0.0f);
    set_global_transform(engine::Transform(engine::Basis(glm::cross(up, forward), up, forward), wolf->item_hand_position()));
}

}  // namespace woolbane
