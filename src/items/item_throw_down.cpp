// ItemThrowDown: the staged throw of a held item to the wolf's feet.
#include "items/item_throw_down.h"

#include <memory>

#include "contracts/inventory_contract.h"
#include "contracts/wolf_actions.h"
#include "contracts/wolf_body.h"
#include "engine/physics/character_body.h"
#include "items/game_item.h"

namespace woolbane {

ItemUseResult ItemThrowDown::begin(GameItem& item, WolfBody& wolf, Landing land) {
    if (!wolf.body().is_on_floor()) return {};
    if (const InventoryContract* inventory = wolf.companions().inventory(); inventory && !inventory->world_placement_allowed())
        return {};
    WolfActions* actions = wolf.companions().item_actions();
    // No spot now: the throw does not begin, so no use is answered for it.
    if (!actions || !wolf.placement_for(&item, true)) return {};

    auto stages = std::make_shared<ActionStages>();
    std::weak_ptr<ActionStages> list = stages;
    engine::WeakRef<engine::Node> self(&item);
    engine::WeakRef<engine::Node> wolf_ref(&wolf.body());
    ActionStage place;
    place.clip = THROW_PLACE_CLIP;
    place.exit = [self, wolf_ref, list, land = std::move(land)] {
        auto* thrown = dynamic_cast<GameItem*>(self.get());
        auto* thrower = dynamic_cast<WolfBody*>(wolf_ref.get());
        if (!thrown || !thrower || thrown->holder() != wolf_ref.get()) return;
        const std::optional<Placement> spot = thrower->placement_for(thrown, true);
        if (!spot) {
            // No room after all: the wolf shows it and keeps the item; nothing else changes.
            if (auto stages = list.lock(); stages && stages->size() > 1) {
                ActionStage refused;
                refused.clip = REFUSED_CLIP;
                (*stages)[1] = std::move(refused);
            }
            return;
        }
        land(*thrown, *thrower, *spot);
    };
    ActionStage end;
    end.clip = THROW_END_CLIP;
    stages->push_back(std::move(place));
    stages->push_back(std::move(end));
    return {actions->begin(stages), false};
}

}  // namespace woolbane
