// MagnetItem: pulls loose metal to the wolf's paw, or the wolf to anchored metal.
#include "items/magnet_item.h"

#include <algorithm>

#include "contracts/magnetic_target.h"
#include "contracts/wolf_body.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/settings_reader.h"

namespace woolbane {

// Equipping switches the magnet on, and item_step then rebuilds the list of targets it holds on
// each active step. The targets do their own moving through the MagneticTarget calls; this class
// decides which of them are pulled and how strongly. caught_ carries the last step's list, so
// release_missing can tell the dropped targets from those still held.
MagnetItem::MagnetItem(std::string name) : GameItem(std::move(name)) { set_class_id(CLASS_ID); }

void MagnetItem::apply_settings(const nlohmann::json& settings) {
    GameItem::apply_settings(settings);
    // Read into a copy, so that a negative or non-finite radius leaves the current one in place.
    float radius = attraction_radius;
    if (engine::SettingsReader::read_float(settings, "attraction_radius", radius, *this) && std::isfinite(radius) && radius >= 0.0f)
        attraction_radius = radius;
}

void MagnetItem::equip_to(engine::Node& actor) {
    GameItem::equip_to(actor);
    set_active(true);
}

ItemUseResult MagnetItem::use_item(engine::Node& actor) { return {place_in_world(actor), false}; }

void MagnetItem::update_held_position() { hold_in_paw(); }

void MagnetItem::deactivate() {
    // Must come before the clear: against an empty list every caught target counts as missing, so
    // each one that still exists is told to let go.
    release_missing({});
    caught_.clear();
    GameItem::deactivate();
}

void MagnetItem::release_missing(const std::vector<engine::WeakRef<engine::Node>>& next) {
    for (const auto& ref : caught_) {
        if (std::find(next.begin(), next.end(), ref) != next.end()) continue;
        if (auto* target = dynamic_cast<MagneticTarget*>(ref.get())) target->magnet_release(*this);
    }
}

void MagnetItem::item_step(double delta) {
    engine::SceneTree* t = tree();
    if (!is_active() || !holder() || !t) return;
    std::vector<engine::WeakRef<engine::Node>> next;
    const engine::Vec3 here = global_position();
    for (engine::Node* member : t->group_members(MagneticTarget::GROUP)) {
        auto* node = dynamic_cast<engine::Node3D*>(member);
        auto* target = dynamic_cast<MagneticTarget*>(member);
        if (!node || !target) continue;
        const float distance = glm::length(node->global_position() - here);
        // Group order, not distance, fills the places: a fifth target at 1 m is refused while four
        // at 3 m hold them.
        if (distance > attraction_radius || !target->magnet_query(*this) || int(next.size()) >= ItemRules::MAGNET_MAX_TARGETS)
            continue;
        const bool first = next.empty();
        next.emplace_back(member);
        const float strength = ItemRules::magnet_strength(distance);
        target->magnet_pull(*this, strength, delta);
        if (distance <= CONTACT_DISTANCE) target->magnet_contact(*this);
        if (first && target->magnet_is_anchored())
            if (auto* wolf = dynamic_cast<WolfBody*>(holder())) wolf->apply_item_pull(node->global_position(), strength, delta);
    }
    // Compares the old list with the new one, so it has to run before caught_ is overwritten.
    release_missing(next);
    caught_ = std::move(next);
    if (!caught_.empty()) play_item_sound(HUM_SOUND, true);
    else if (engine::AudioPlayer3D* player = sound()) player->stop();
}

}  // namespace woolbane
