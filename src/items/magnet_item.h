#pragma once
// MagnetItem: the magnet, which works by itself while the wolf holds it. Every physics step it pulls
// the first four magnetic targets (in group order) within 4 m of it towards the wolf's paw, 6 m/s² at
// 0.6 m falling to nothing at 4 m and none closer than 0.6 m; when the first of them is anchored it
// pulls the wolf towards that target instead. It hums while it holds anything. The use sets it down
// in front of the wolf; put away, set down or switched off it lets go of what it held.
#include <string>
#include <vector>

#include "items/game_item.h"
#include "items/item_rules.h"

namespace woolbane {

class MagnetItem : public GameItem {
public:
    static constexpr const char* TYPE_NAME = "MagnetItem";
    static constexpr int CLASS_ID = 66;
    static constexpr float CONTACT_DISTANCE = 0.65f;
    static constexpr const char* HUM_SOUND = "assets/items/audio/magnet_hum.wav";

    explicit MagnetItem(std::string name = "Magnet");
    const char* type_name() const override { return TYPE_NAME; }

    float attraction_radius = ItemRules::MAGNET_RADIUS;
    const std::vector<engine::WeakRef<engine::Node>>& caught() const { return caught_; }

    void equip_to(engine::Node& actor) override;
    ItemUseResult use_item(engine::Node& actor) override;
    void update_held_position() override;
    void deactivate() override;
    void item_step(double delta) override;

    // "attraction_radius" besides the item's fields.
    void apply_settings(const nlohmann::json& settings) override;

private:
    void release_missing(const std::vector<engine::WeakRef<engine::Node>>& next);

    std::vector<engine::WeakRef<engine::Node>> caught_;
};

}  // namespace woolbane
