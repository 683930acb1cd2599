// TouchControls: the lookup by node name.
#include "contracts/touch_controls.h"

#include "engine/scene/scene_tree.h"

namespace woolbane {

TouchControls* TouchControls::find(const engine::SceneTree& tree) {
    return dynamic_cast<TouchControls*>(tree.singleton(NODE_NAME));
}

}  // namespace woolbane
