#pragma once
// OriginalPlacement: where the wolf may set something down, at its feet or 0.92 m in front of it. The
// spot must have ground under it that is not too steep, room for the object, and a way there from the
// wolf that passes through no wall; creatures standing about (the sheepdog, the sheep, the bull, small
// rocks) never block it. A placed object can then be made to ride the moving body it was put on.
#include <functional>
#include <memory>
#include <optional>

#include "contracts/placement.h"
#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace woolbane {

class WolfBody;

class OriginalPlacement {
public:
    OriginalPlacement() = delete;

    static constexpr uint32_t GROUND_LAYER = 1;
    static constexpr float FEET_RAISE = 0.2f, FEET_RAY = 0.4f;
    static constexpr float FRONT_RAISE = 0.63f, FRONT_DISTANCE = 0.92f, FRONT_RAY = 1.43f;
    static constexpr float MIN_NORMAL_Y = 0.5f;           // ground steeper than 60 degrees is refused
    static constexpr float BASE_LIFT = 0.005f;            // the base sits this far above the ground hit
    static constexpr float SHEEP_CORNER = 0.35f;          // a sheep's four corner rays, out in x and z
    static constexpr engine::Vec3 SHEEP_HALF_EXTENTS{0.35f, 0.4f, 0.35f};
    static constexpr float SHEEP_BOX_CENTRE = 0.4f;
    static constexpr float PROBE_RADIUS = 0.08f;
    static constexpr float PROBE_CLEARANCE = 0.015f;
    static constexpr float SHAPE_MARGIN = 0.001f;
    static constexpr int WAY_SAMPLES = 8;
    static constexpr const char* FOLLOWER_NAME = "MovingSupport";
    static constexpr const char* RETIRING_NAME = "RetiringSupport";
    static constexpr const char* MOVING_SUPPORTS = "moving_supports";

    // A place to set `object` down (it may be a body, then it is left out of the tests), or none.
    static std::optional<Placement> probe(const WolfBody& actor, engine::Node* object, bool at_feet);

    // Makes `object` ride the placement's support when that support moves: an earlier follower is
    // retired, and an item on a support that moves (a seesaw, a body moved by animation, a member of
    // "moving_supports") gets a new one. Anything that is not an item gets none.
    static void follow_support(engine::Node& object, const Placement& placement);
    // How followers are made: set when the item classes register; none makes no follower.
    using FollowerFactory = std::function<std::unique_ptr<engine::Node>(engine::Node& support)>;
    static FollowerFactory& follower_factory();
};

}  // namespace woolbane
