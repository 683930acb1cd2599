#pragma once
// HairDryerItem: the hair dryer, switched on and off in hand like the fan. Switched on it hums its
// level's sound 283 in a loop, spins its model ("standv1", "walkv1" while the wolf turns) and heats
// every thaw target in its blast: up to 4 m around the dryer in the wolf's paw (not around the wolf,
// as the fan's cone is), from 1 m below to 3 m above it, within 35.947° of where the wolf faces. It
// switches itself off when the wolf's controls are taken by a cinematic or the wolf is hidden.
#include <string>

#include "items/imported_preview_item.h"
#include "items/item_rules.h"

namespace woolbane {

class HairDryerItem : public ImportedPreviewItem {
public:
    static constexpr const char* TYPE_NAME = "HairDryerItem";
    static constexpr int CLASS_ID = 58;
    static constexpr const char* SOUND_PATTERN = "assets/levels/%s/audio/283.wav";
    static constexpr const char* SPIN_CLIP = "standv1";
    static constexpr const char* TURN_SPIN_CLIP = "walkv1";
    static constexpr const char* WOLF_TURN_CLIP = "fan_blow_turn";
    static constexpr float DEFAULT_RANGE = 4.0f;
    static constexpr float BELOW = 1.0f, ABOVE = 3.0f;

    explicit HairDryerItem(std::string name = "HairDryer");
    const char* type_name() const override { return TYPE_NAME; }

    float range_m = DEFAULT_RANGE;
    float half_angle = ItemRules::FAN_HALF_ANGLE;   // radians
    double blow_time() const { return blow_time_; }

    ItemUseResult use_item(engine::Node& actor) override;
    // Whether a point lies in the dryer's blast now.
    bool heats_point(const engine::Vec3& point) const;
    void deactivate() override;
    void item_step(double delta) override;

private:
    double blow_time_ = 0.0;
};

}  // namespace woolbane
