#pragma once
// LevelLoadingContract: what the touch controls use of the loading screen (the singleton
// "LevelLoading"), found by that name and probed for this interface. Until the loading screen is
// built its node is an inert bridge, which reads as "no level is loading".
#include <string>

namespace engine {
class SceneTree;
}

namespace woolbane {

class LevelLoadingContract {
public:
    static constexpr const char* NODE_NAME = "LevelLoading";

    virtual ~LevelLoadingContract() = default;
    // The level scene being loaded; not empty from the start of a level load until the player
    // continues or the load is cancelled. While it is set the loading screen owns input.
    virtual const std::string& target() const = 0;
    // Continues into the loaded level when it is ready and no failure is shown (the level is entered
    // at the end of the frame): true; otherwise false, and nothing happens.
    virtual bool request_touch_continue() = 0;

    // The tree's loading screen, or nullptr while it is not built.
    static LevelLoadingContract* find(const engine::SceneTree& tree);
    static bool loading(const engine::SceneTree& tree) {
        const LevelLoadingContract* screen = find(tree);
        return screen && !screen->target().empty();
    }
};

}  // namespace woolbane
