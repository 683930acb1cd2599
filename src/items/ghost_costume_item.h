#pragma once
// GhostCostumeItem: the ghost costume (class 125, made by the item lab). Used, it boos: every ghost
// target within 5 m around the wolf and 2 m up or down (both inclusive) is frightened.
#include <string>

#include "items/costume_item.h"
#include "items/item_rules.h"

namespace woolbane {

class GhostCostumeItem : public CostumeItem {
public:
    static constexpr const char* TYPE_NAME = "GhostCostumeItem";
    static constexpr int CLASS_ID = 125;
    static constexpr const char* KIND = "ghost";
    static constexpr const char* BOO_SOUND = "assets/items/audio/ghost_boo.wav";
    static constexpr float BOO_RADIUS = ItemRules::GHOST_BOO_RADIUS;   // m, inclusive
    static constexpr float BOO_HEIGHT = 2.0f;                          // m above or below, inclusive

    explicit GhostCostumeItem(std::string name = "GhostCostume");
    const char* type_name() const override { return TYPE_NAME; }
    const char* costume_kind() const override { return KIND; }

protected:
    void use_costume(WolfBody& wolf) override;
};

}  // namespace woolbane
