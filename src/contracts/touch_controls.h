#pragma once
// TouchControls: what the rest of the game uses of the touch-controls singleton (the node
// "MobileControls" under the root), found by that name and probed for this interface. Until the touch
// controls are built the node is an inert placeholder that offers nothing, which reads as "off".
namespace engine {
class SceneTree;
}

namespace woolbane {

class TouchControls {
public:
    static constexpr const char* NODE_NAME = "MobileControls";
    // While this group has members (the start gate, an open controls help or statistics consent) the
    // touch controls neither draw nor take touches, so the screen's own buttons get plain touches.
    static constexpr const char* SUSPENDING_GROUP = "update_launcher";

    virtual ~TouchControls() = default;
    // On for touch screens, with "--touch-controls", or after the first touch.
    virtual bool enabled() const = 0;
    // Closes the item wheel as cancelled and lets go of every key and action a touch holds.
    virtual void release_all() = 0;

    // The tree's touch controls, or nullptr while there are none.
    static TouchControls* find(const engine::SceneTree& tree);
    static bool enabled_in(const engine::SceneTree& tree) {
        const TouchControls* controls = find(tree);
        return controls && controls->enabled();
    }
};

}  // namespace woolbane
