// LoadingScreen: the lookup by node name.
#include "contracts/loading_screen.h"

#include "engine/scene/scene_tree.h"

namespace woolbane {

LoadingScreen* LoadingScreen::find(const engine::SceneTree& tree) {
    return dynamic_cast<LoadingScreen*>(tree.singleton(NODE_NAME));
}

}  // namespace woolbane
