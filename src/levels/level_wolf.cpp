// LevelWolf: finding the wolf from a level object.
#include "levels/level_wolf.h"

#include <vector>

#include "engine/physics/character_body.h"
#include "engine/render/spring_arm.h"
#include "engine/scene/scene_tree.h"
#include "levels/imported_level.h"
#include "contracts/wolf_contract.h"

namespace woolbane {

// The climb starts at `from` itself and ends at the nearest ImportedLevel. If that level has no
// player node, the search goes straight to the group and not to levels further up. Outside a tree
// the group search gives null.
engine::Node* LevelWolf::find(const engine::Node& from) {
    for (const engine::Node* n = &from; n; n = n->parent()) {
        if (const auto* level = dynamic_cast<const ImportedLevel*>(n)) {
            if (engine::Node* player = level->player_node()) return player;
            break;
        }
    }
    return from.tree() ? from.tree()->first_in_group(GROUP) : nullptr;
}

engine::CharacterBody* LevelWolf::body(const engine::Node& from) {
    return dynamic_cast<engine::CharacterBody*>(find(from));
}

WolfContract* LevelWolf::contract(const engine::Node& from) { return dynamic_cast<WolfContract*>(find(from)); }

// Searches breadth first, starting with the wolf itself, so an arm nearer to the wolf wins over
// one deeper down, whatever branch each is in.
engine::SpringArm* LevelWolf::camera_pivot(const engine::Node& from) {
    engine::Node* wolf = find(from);
    if (!wolf) return nullptr;
    std::vector<engine::Node*> pending{wolf};
    while (!pending.empty()) {
        engine::Node* node = pending.front();
        pending.erase(pending.begin());
        if (auto* arm = dynamic_cast<engine::SpringArm*>(node)) return arm;
        for (const auto& child : node->children()) pending.push_back(child.get());
    }
    return nullptr;
}

}  // namespace woolbane
