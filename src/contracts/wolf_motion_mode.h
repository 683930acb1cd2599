#pragma once
// WolfMotionMode: a motion mode that lives with the wolf as a plain object (climbing, rock cover,
// water). The wolf offers it its physics step, leaves it on interruptions and clears it on state
// changes and deaths.
#include "contracts/water_zone.h"
#include "engine/core/math.h"

namespace engine { class Node; }

namespace woolbane {

class WolfBody;

class WolfMotionMode {
public:
    virtual ~WolfMotionMode() = default;

    // True when the mode moved the wolf this step (the step then ends).
    virtual bool step(WolfBody& wolf, double delta) = 0;
    // Climbing, hiding or swimming, including a mode's own exit jump.
    virtual bool is_active() const = 0;
    // On the climb zone itself, not in the climb's exit jump (the exit jump survives the state changes
    // that clear a climb). Modes without an exit jump need not override it.
    virtual bool is_climbing() const { return is_active(); }
    // Climbing: the climb zone held, the action key's target while it is held (none otherwise).
    virtual engine::Node* zone() const { return nullptr; }
    // Drops the mode at once without moving the wolf (climb, water reset, a state change out of cover);
    // the climb still stops its hanging sound and the cover puts the wolf's skeleton back.
    virtual void clear() = 0;
    // Ends the mode as the player would: rock cover also sets its re-entry delay, stops the wolf's
    // horizontal motion and puts it back in SNEAK or IDLE. A mode without its own way out clears.
    virtual void leave(WolfBody& wolf) { clear(); }
    // Rock cover: whether the wolf is hidden from an eye at `observer`.
    virtual bool hidden_from_observer(const WolfBody& wolf, const engine::Vec3& observer) const { return false; }
    // Water: the box the wolf swims in (none out of the water) and the seconds since it entered it.
    virtual const WaterZone* water_zone() const { return nullptr; }
    virtual double water_elapsed() const { return 0.0; }
    // Water: re-places the frozen block on the wolf's pose.
    virtual void update_frozen_attachment(WolfBody& wolf) {}
    // Water: a frozen wolf set down on a shore begins to break out of its ice.
    virtual void begin_shore(WolfBody& wolf) {}
};

}  // namespace woolbane
