#pragma once
// ItemThrowDown: the wolf's two-stage throw of a held item to its feet (the lettuce, the perfume):
// "throw_place", at whose end the placement probe looks for a spot at the wolf's feet, then
// "throw_end". With a spot the item lands there; without one the second stage becomes
// "placement_refused" and the item stays in hand with its record untouched. The throw is refused
// outright (nothing begins) when the wolf is not on the floor, may not set items down, or the probe
// finds no spot when the throw would begin. Static, never made.
#include <functional>

#include "contracts/game_item_contract.h"
#include "contracts/placement.h"

namespace woolbane {

class GameItem;
class WolfBody;

class ItemThrowDown {
public:
    ItemThrowDown() = delete;

    static constexpr const char* THROW_PLACE_CLIP = "throw_place";
    static constexpr const char* THROW_END_CLIP = "throw_end";
    static constexpr const char* REFUSED_CLIP = "placement_refused";

    // `land` puts the item at the spot; it runs only while the wolf still holds the item.
    using Landing = std::function<void(GameItem& item, WolfBody& wolf, const Placement& spot)>;
    static ItemUseResult begin(GameItem& item, WolfBody& wolf, Landing land);
};

}  // namespace woolbane
