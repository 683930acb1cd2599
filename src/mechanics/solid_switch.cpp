// SolidSwitch: a walk over a solid's collision objects.
#include "mechanics/solid_switch.h"

#include "engine/physics/collision_object.h"

namespace woolbane {

// Walks a node tree depth first, parent before children, and hands each collision object to a
// visitor; switching and querying both run on that walk, so they cover the same shapes.
void SolidSwitch::for_each(engine::Node& root, const std::function<void(engine::CollisionObject&)>& visit) {
    if (auto* object = dynamic_cast<engine::CollisionObject*>(&root)) visit(*object);
    for (const auto& child : root.children()) for_each(*child, visit);
}

void SolidSwitch::set_enabled(engine::Node& root, bool enabled) {
    for_each(root, [&](engine::CollisionObject& object) {
        for (int i = 0; i < object.shape_count(); ++i) object.set_shape_disabled(i, !enabled);
    });
}

bool SolidSwitch::any_enabled(engine::Node& root) {
    // Starts false, so a subtree without shapes counts as off.
    bool on = false;
    for_each(root, [&](engine::CollisionObject& object) {
        for (int i = 0; i < object.shape_count(); ++i) on = on || !object.is_shape_disabled(i);
    });
    return on;
}

}  // namespace woolbane
