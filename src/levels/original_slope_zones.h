#pragma once
// OriginalSlopeZones (node "SlopeZones", group "original_slopes"): inside the level's slide boxes the
// wolf and free sheep slide down steep ground, and the wolf also slides down a seesaw board that tilts
// freely. The wolf offers the zones its physics step in its takeover chain (after its water step); a
// sheep offers its own. While the wolf slides it is in SLOPE_SLIDE: pulled downhill harder the longer
// it slides, steered a little by the player, turned toward where it goes. A slide ends on level
// ground, outside the boxes, off the ground, on a jump, in a death and on the wolf's respawn.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/physics/physics_types.h"
#include "engine/scene/node.h"
#include "data/game_space.h"
#include "contracts/sheep_slope_link.h"
#include "contracts/wolf_motion_link.h"

namespace engine { class CharacterBody; }

namespace woolbane {

class WolfBody;

class OriginalSlopeZones : public engine::Node, public WolfMotionLink, public SheepSlopeLink {
public:
    static constexpr const char* NODE_NAME = "SlopeZones";
    static constexpr const char* GROUP = SheepSlopeLink::GROUP;
    static constexpr const char* SHEEP_GROUP = "sheep_targets";

    // The ground probe, from above the body's feet to below them, on the world layer.
    static constexpr float PROBE_ABOVE = 0.2f;
    static constexpr float PROBE_BELOW = 0.65f;
    static constexpr float MAX_HEIGHT_ABOVE_GROUND = 0.4f;
    static constexpr float WOLF_LEVEL_NORMAL_Y = 0.995f;   // flatter ground never slides the wolf
    static constexpr float SHEEP_LEVEL_NORMAL_Y = 0.97f;
    // The wolf's pull downhill grows with the slide's time: min(MAX, base + rate * time).
    static constexpr float PULL_BASE = 1.0f;
    static constexpr float PULL_RATE = 14.0f;
    static constexpr float CARRY_PULL_BASE = 2.0f;
    static constexpr float CARRY_PULL_RATE = 20.0f;
    static constexpr float MAX_PULL = 80.0f;
    static constexpr float STEER_SPEED = 6.0f;
    static constexpr float CARRY_STEER_SPEED = 4.5f;
    static constexpr float MAX_AXIS_SPEED = 12.0f;          // each horizontal axis
    static constexpr float GROUND_PRESS = 1.2f;             // pressed into the slope every step
    static constexpr float MIN_VERTICAL_SPEED = -20.0f;
    static constexpr float TURN_MIN_SPEED = 0.1f;
    static constexpr float TURN_RATE = 6.0f;                // fraction of the shortest turn per second
    // A sheep falls straight down the slope at min(MAX, base + rate * time).
    static constexpr float SHEEP_FALL_BASE = 7.5f;
    static constexpr float SHEEP_FALL_RATE = 15.0f;
    static constexpr float SHEEP_MAX_FALL = 14.0f;
    static constexpr const char* SLIDE_CLIP = "slope_slide";
    static constexpr const char* CARRY_SLIDE_CLIP = "sheep_carry_slide";
    static constexpr const char* SHEEP_SLIDE_IDLE = "stand1";

    OriginalSlopeZones();
    const char* type_name() const override { return "OriginalSlopeZones"; }

    // The slide boxes of slopes.json's `slide_boxes`; a bad box is dropped with a warning naming `source`.
    void set_data(const nlohmann::json& data, const std::string& source);
    const std::vector<GameSpace::WorldBox>& slide_boxes() const { return boxes_; }
    // The point lies in a slide box, height included.
    bool contains(const engine::Vec3& point) const;

    // The wolf's slide velocity on ground of normal `normal` after `slope_time` seconds of sliding, for
    // a steering direction (at most length 1, world space): steered and pulled downhill along the
    // ground, each horizontal axis held to MAX_AXIS_SPEED, pressed into the slope but never falling
    // faster than MIN_VERTICAL_SPEED.
    static engine::Vec3 slide_velocity(const engine::Vec3& steering, const engine::Vec3& normal, double slope_time,
                                       bool carrying);

    bool step_player(WolfBody& wolf, double delta) override;
    bool step_sheep(engine::Node& sheep, double delta) override;

    // Seconds the current slide has lasted, and whether the zones move the wolf.
    double slope_time = 0.0;
    bool active = false;

protected:
    void on_ready() override;

private:
    std::optional<engine::RayHit> probe(const engine::CharacterBody& body) const;
    // A slide of the wolf ends: a wolf still in SLOPE_SLIDE stands or falls.
    void end_slide(WolfBody* wolf);
    bool wolf_may_slide(const WolfBody& wolf) const;

    std::vector<GameSpace::WorldBox> boxes_;
    engine::WeakRef<engine::Node> player_;
};

}  // namespace woolbane
