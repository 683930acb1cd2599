#pragma once
// SheepSeesaw: what a sheep asks of a seesaw board (members of "original_seesaws") that bears it,
// launches it or tips it off, besides what the wolf asks of every board. The board node derives from
// it; the sheep finds it with dynamic_cast on the board it stands on or touches.
#include "engine/core/math.h"
#include "contracts/seesaw_surface.h"

namespace engine { class Node; }

namespace woolbane {

class SheepSeesaw : public SeesawSurface {
public:
    static constexpr const char* GROUP = "original_seesaws";

    // The highest height of the board's top under the sheep's four corners.
    virtual float sheep_surface_height(const engine::Node& sheep) const = 0;
    // The lowest bit of the board's props "0x20": a board that sheep slide down when it tips.
    virtual bool sliding_board() const = 0;
    // The board's normalised up axis in the world.
    virtual engine::Vec3 up_axis() const = 0;
    // Something landed on the board at this downward speed (fast landings weigh into its tilt).
    virtual void register_landing(engine::Node& actor, float downward_speed) = 0;
};

}  // namespace woolbane
