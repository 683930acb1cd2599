#pragma once
// WolfCompanions: the wolf's companions that other parts of the game build (inventory, staged-action
// sequencer, action prompt, restart fade, dizzy stars, run dust). The wolf reaches each through one
// small interface, so it runs and is tested before they exist. The base itself is the stand-in for all
// of them: every query answers "none" and every call does nothing.
#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace woolbane {

class InventoryContract;
class WolfActions;
class WolfBody;

class WolfCompanions {
public:
    virtual ~WolfCompanions() = default;

    // The wolf has been attached: companions that are nodes attach themselves under it.
    virtual void attach(WolfBody& wolf) {}

    // Inventory.
    virtual InventoryContract* inventory() const { return nullptr; }
    virtual engine::Node* equipped_node() const { return nullptr; }
    virtual void close_wheel(bool cancelled) {}
    virtual void drop_uncommitted() {}
    // Staged-action sequencer.
    virtual bool actions_busy() const { return false; }
    virtual void cancel_actions() {}
    virtual WolfActions* item_actions() const { return nullptr; }
    // Restart fade: amount 0 (clear) to 1 (black); the iris on or off.
    virtual void set_fade_amount(float amount) {}
    virtual void set_fade_iris(bool enabled) {}
    // Dizzy stars after a run crash.
    virtual void dizzy_start() {}
    virtual void dizzy_stop() {}
    virtual void dizzy_update_attachment() {}
    // Run dust.
    virtual void update_dust(double delta, bool emitting, const engine::Vec3& point, const engine::Vec3& facing,
                             float speed, float maximum) {}
    virtual void clear_dust() {}
    // The burnt tint of a blast death.
    virtual void set_burnt(bool on) {}
};

}  // namespace woolbane
