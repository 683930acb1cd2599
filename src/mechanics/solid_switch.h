#pragma once
// SolidSwitch: the collision of a mechanism's solid (a node whose subtree holds its bodies, as the
// solid builder makes it) switched on and off as a whole, and whether any of it is still on.
#include <functional>

namespace engine {
class CollisionObject;
class Node;
}  // namespace engine

namespace woolbane {

class SolidSwitch {
public:
    SolidSwitch() = delete;

    // Every collision object of the subtree, the root included.
    static void for_each(engine::Node& root, const std::function<void(engine::CollisionObject&)>& visit);
    // Every shape of the subtree enabled or disabled, at once.
    static void set_enabled(engine::Node& root, bool enabled);
    // Whether any shape of the subtree is still enabled.
    static bool any_enabled(engine::Node& root);
};

}  // namespace woolbane
