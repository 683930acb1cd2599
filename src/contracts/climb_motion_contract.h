#pragma once
// ClimbMotionContract: what a climb zone does with the wolf's climb (its WolfTakeovers::climb_motion):
// grabbing the zone and letting go. The climb mode derives from it; a zone finds it with dynamic_cast.
namespace engine { class Node; }

namespace woolbane {

class WolfBody;

class ClimbMotionContract {
public:
    virtual ~ClimbMotionContract() = default;

    // Grabs `zone` (a node offering ClimbZoneContract); false when the wolf is not inside it.
    virtual bool begin(WolfBody& wolf, engine::Node& zone) = 0;
    // Lets go: a drop, a jump off backwards, or with `top` a vault over the top.
    virtual void release(WolfBody& wolf, bool jump, bool top = false) = 0;
};

}  // namespace woolbane
