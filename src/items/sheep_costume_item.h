#pragma once
// SheepCostumeItem: the sheep costume (class 80). Worn, the guard takes the wolf for a sheep and it
// leaves no prints; used, it bleats and calls the nearest sheep that can answer, within 6 m and 1.5 m
// of height, to follow the wolf while it keeps the costume on. Only one sheep answers a bleat: the
// others that followed this wolf's earlier calls stop.
#include <string>

#include "items/costume_item.h"
#include "items/item_rules.h"

namespace woolbane {

class SheepCostumeItem : public CostumeItem {
public:
    static constexpr const char* TYPE_NAME = "SheepCostumeItem";
    static constexpr int CLASS_ID = 80;
    static constexpr const char* KIND = "sheep";
    static constexpr const char* BLEAT_SOUND = "assets/items/audio/sheep_bleat.wav";
    static constexpr float CALL_LIMIT = 6.0f;
    static constexpr float CALL_RADIUS =
        ItemRules::SHEEP_CALL_RADIUS < CALL_LIMIT ? ItemRules::SHEEP_CALL_RADIUS : CALL_LIMIT;   // m, exclusive
    static constexpr float CALL_HEIGHT = 1.5f;   // m above or below, inclusive

    explicit SheepCostumeItem(std::string name = "SheepCostume");
    const char* type_name() const override { return TYPE_NAME; }
    const char* costume_kind() const override { return KIND; }

    // The sheep a bleat of this wolf would call now, or nullptr.
    static engine::Node* nearest_callable_sheep(engine::Node& wolf);

protected:
    void use_costume(WolfBody& wolf) override;
};

}  // namespace woolbane
