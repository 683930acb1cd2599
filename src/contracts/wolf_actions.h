#pragma once
// WolfActions: the wolf's staged-action sequencer as its users see it (a sheep lifted or set down, an
// item picked up, taken out or put away, something placed or pushed). A list of stages takes the wolf's
// controls until it ends or is cancelled. The wolf hands it out through its companions.
#include <functional>

#include "contracts/action_stage.h"
#include "engine/core/math.h"

namespace woolbane {

class GameItemContract;
class InventoryContract;

class WolfActions {
public:
    virtual ~WolfActions() = default;

    // Starts a list (at least one stage); false, with nothing changed, while busy or while the wolf
    // cannot use its inventory. The list stays shared: a callback may overwrite a later entry.
    virtual bool begin(ActionStageList stages, std::function<void()> on_cancel = {},
                       std::function<void()> on_finish = {}) = 0;
    // Ends a playing list at once: no exit of the current stage, no finish callback; then on_cancel.
    virtual void cancel() = 0;
    virtual bool busy() const = 0;

    // Turns the wolf's skeleton about the vertical axis toward the point.
    virtual void face(const engine::Vec3& point) = 0;
    // The staged pick-up of an item into the inventory.
    virtual bool pickup(GameItemContract& item, InventoryContract& inventory) = 0;
    // The staged swap of the held item: `previous` is put away, `item` taken out; either may be absent.
    virtual bool equip(GameItemContract* item, GameItemContract* previous) = 0;
};

}  // namespace woolbane
