#pragma once
// LoadingScreen: what the rest of the game uses of the loading screen (the singleton node
// "LevelLoading" under the root), found by that name and probed for this interface. While an entry
// runs (`target` not empty) the loading screen owns the input: the language menu and the pause menu
// leave events alone, and the touch controls draw nothing and hand every tap to
// request_touch_continue().
#include <string>

#include "contracts/level_loading_contract.h"

namespace engine {
class SceneTree;
}

namespace woolbane {

// The touch controls' part (target, request_touch_continue) is LevelLoadingContract; the doors add
// the entry itself.
class LoadingScreen : public LevelLoadingContract {
public:
    // Enters a level scene behind the loading screen (or directly); false while an entry runs.
    virtual bool enter_from_door(const std::string& scene_path) = 0;

    // The tree's loading screen, or nullptr while there is none.
    static LoadingScreen* find(const engine::SceneTree& tree);
    // An entry is running.
    static bool busy_in(const engine::SceneTree& tree) {
        const LoadingScreen* screen = find(tree);
        return screen && !screen->target().empty();
    }
};

}  // namespace woolbane
