// LevelLoadingContract: the lookup by node name.
#include "contracts/level_loading_contract.h"

#include "engine/scene/scene_tree.h"

namespace woolbane {

LevelLoadingContract* LevelLoadingContract::find(const engine::SceneTree& tree) {
    return dynamic_cast<LevelLoadingContract*>(tree.singleton(NODE_NAME));
}

}  // namespace woolbane
