#pragma once
// OriginalFallZone: a pit of a level (a record of fall_zones.json, a member of "original_fall_zones").
// The wolf inside its x and z rectangle and below its fall height falls to its death, unless it is
// jumping, running through the air, in its coyote or jump grace, rising, or still within its drop
// margin of where its jump began. It runs after the wolf's own step.
#include <nlohmann/json.hpp>

#include "contracts/fall_zone_contract.h"
#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace woolbane {

class OriginalFallZone : public engine::Node, public FallZoneContract {
public:
    static constexpr const char* TYPE_NAME = "OriginalFallZone";
    static constexpr int PHYSICS_PRIORITY = 10;

    OriginalFallZone();
    const char* type_name() const override { return TYPE_NAME; }

    // The checked record's fields: "minimum" and "maximum" ([x, z]), "fall_height", "use_jump_reach"
    // and "minimum_origin_y".
    void apply_settings(const nlohmann::json& settings) override;

    // Puts the wolf into its pit fall and answers true when it starts the fall.
    bool check_fall();

    engine::Vec2 minimum() const override { return minimum_; }
    engine::Vec2 maximum() const override { return maximum_; }
    float fall_height() const override { return fall_height_; }

    engine::WeakRef<engine::Node> player;
    engine::Vec2 minimum_{0.0f};
    engine::Vec2 maximum_{0.0f};
    float fall_height_ = 0.0f;
    bool use_jump_reach = false;
    float minimum_origin_y = 0.0f;

protected:
    void on_enter_tree() override;
    void physics_process(double) override { check_fall(); }
};

}  // namespace woolbane
