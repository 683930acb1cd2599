#pragma once
// OriginalWeightedPlatform: a slab that sinks under what stands on it and lifts its linked door by as
// much as it sinks (entity class 40). A sheep sinks it half way to its loaded height, the wolf or a
// rock all the way; a body jumping off (rising faster than 0.5 m/s) stops counting at once. It has no
// switch input. Home is the record's height; loaded is props "0x10" hundredths of a metre, a 32-bit
// value read as signed (4294967196 is -1 m); the speed is props "0x14" × 0.3 m/s. The first box is
// its load area and gives its top. A platform without a usable record warns once and stays put; one
// whose door is not found moves alone.
//
// Every step: the heaviest load among the wolf, the sheep and the rocks beside it -> the target
// height (home, half way, loaded) -> set_height by at most speed × step, the door by the opposite.
#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/game_space.h"
#include "contracts/weighted_platform_checkpoint.h"
#include "engine/physics/animatable_body.h"

namespace woolbane {

class OriginalWeightedPlatform : public engine::AnimatableBody, public WeightedPlatformCheckpoint {
public:
    static constexpr const char* TYPE_NAME = "OriginalWeightedPlatform";
    static constexpr const char* GROUP = "weighted_platforms";
    static constexpr const char* LOADED_PROP = "0x10";
    static constexpr const char* SPEED_PROP = "0x14";
    static constexpr float HEIGHT_UNIT = 0.01f;    // metres per unit of the loaded height
    static constexpr float SPEED_UNIT = 0.3f;      // metres per second per unit of the speed
    static constexpr float FOOT_REACH = 0.35f;     // half the footprint of the wolf and of a sheep
    static constexpr float FEET_TOLERANCE = 0.15f; // how far from the top the feet may be and count
    static constexpr float JUMP_OFF_SPEED = 0.5f;  // a body rising faster has left
    static constexpr const char* CANDIDATE_GROUPS[] = {"player", "sheep_targets", "pushable_rocks"};
    static constexpr const char* COLLISIONS_NODE = "OriginalObjectCollisions";

    enum Load { NONE = 0, SHEEP = 1, HEAVY = 2 };

    OriginalWeightedPlatform();
    const char* type_name() const override { return TYPE_NAME; }

    // --- settings ---
    nlohmann::json definition = nlohmann::json::object();

    // --- state ---
    float home_height = 0.0f;
    float loaded_height = 0.0f;
    float speed = 0.0f;
    std::optional<int64_t> door_resource;
    engine::WeakRef<engine::Node> door;             // the door's model, a child of the level root
    engine::WeakRef<engine::Node> door_collision;   // its solid body
    int last_load = NONE;
    bool usable = false;

    // The world height of the top of the first box.
    float surface_height() const;
    // How much `actor` weighs on the platform now: 0, 1 (a sheep) or 2 (the wolf or a rock).
    int load_at(engine::Node& actor) const;
    // The platform's height under the level root; the door moves by the opposite amount.
    void set_height(float h) override;
    float height() const override { return position().y; }

    // "definition" (the platform record).
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_enter_tree() override;
    void on_ready() override;
    void physics_process(double delta) override;

private:
    bool read_record();
    void link_door();
    std::vector<engine::Node*> candidates() const;

    GameSpace::WorldBox area_;   // the first box, relative to the platform
    bool entered_ = false;
};

}  // namespace woolbane
