// GhostCostumeItem: the boo.
#include "items/ghost_costume_item.h"

#include <cmath>
#include <vector>

#include "contracts/ghost_target.h"
#include "contracts/wolf_body.h"
#include "engine/scene/node3d.h"
#include "engine/scene/scene_tree.h"

namespace woolbane {

// Using the costume gathers the ghost targets of the wolf's scene tree that are in reach, then
// tells them of the boo one by one. The sound plays in any case, even when nothing was reached or
// the wolf is in no tree.
GhostCostumeItem::GhostCostumeItem(std::string name) : CostumeItem(std::move(name)) { set_class_id(CLASS_ID); }

void GhostCostumeItem::use_costume(WolfBody& wolf) {
    auto* wolf_node = dynamic_cast<engine::Node3D*>(&wolf);
    engine::SceneTree* tree = wolf_node ? wolf_node->tree() : nullptr;
    if (tree) {
        const engine::Vec3 here = wolf_node->global_position();
        // A target may leave the group when it answers: the reach is decided first.
        std::vector<engine::WeakRef<engine::Node>> reached;
        for (engine::Node* member : tree->group_members(GhostTarget::GROUP)) {
            auto* target = dynamic_cast<engine::Node3D*>(member);
            if (!target || !dynamic_cast<GhostTarget*>(member)) continue;
            const engine::Vec3 d = target->global_position() - here;
            // The reach is an upright cylinder: height and floor distance are tested apart. A
            // target 3 m off in x and 4 m in z gives 9 + 16 = 25, which still passes for a radius
            // of 5.
            if (std::fabs(d.y) <= BOO_HEIGHT && d.x * d.x + d.z * d.z <= BOO_RADIUS * BOO_RADIUS) reached.emplace_back(member);
        }
        // An answer may also destroy another target, so a reference that has gone null is skipped
        // here.
        for (const auto& ref : reached)
            if (auto* target = dynamic_cast<GhostTarget*>(ref.get())) target->on_ghost_boo(wolf_node);
    }
    play_item_sound(BOO_SOUND);
}

}  // namespace woolbane
