// IceAccess: a slim capsule and free wall sliding for the wolf near ice cubes.
#include "levels/ice_access.h"

#include <cmath>

#include "engine/physics/character_body.h"
#include "engine/scene/scene_tree.h"
#include "levels/level_wolf.h"
#include "levels/slide_rule_overrides.h"

namespace woolbane {

// Each physics step measures how far the wolf is from the members of the ice group and moves
// between two states: close, with the narrow capsule and an override of the sliding rules, and
// away, with the remembered capsule and the override released. Entering the tree records the
// wolf's capsule, and leaving it goes through the same restore path, which does nothing unless the
// close state was applied.
IceAccess::IceAccess() : engine::Node(NODE_NAME) { set_physics_process_priority(PHYSICS_PRIORITY); }

void IceAccess::on_enter_tree() {
    engine::Node::on_enter_tree();
    engine::CharacterBody* wolf = LevelWolf::body(*this);
    if (!wolf) return;
    wolf_ = engine::WeakRef<engine::Node>(wolf);
    own_radius_ = wolf->capsule_radius();
    own_height_ = wolf->capsule_height();
    // The wolf's own copy of its capsule, so that a shape shared with others is never resized.
    if (*own_radius_ > 0.0f) wolf->set_capsule(*own_radius_, own_height_);
}

bool IceAccess::close_to_ice(const engine::CharacterBody& wolf) const {
    if (!tree()) return false;
    const engine::Vec3 p = wolf.global_position();
    for (engine::Node* member : tree()->group_members(ICE_GROUP)) {
        const auto* cube = dynamic_cast<const engine::Node3D*>(member);
        if (!cube || cube->world() != wolf.world()) continue;
        const engine::Vec3 c = cube->global_position();
        const float dx = c.x - p.x, dz = c.z - p.z;
        // Both limits are strict, and comparing squares avoids a root: an offset of 3 by 1 gives
        // 10, under 10.24, and counts, while 3 by 1.2 gives 10.44 and does not.
        if (std::fabs(c.y - p.y) < CLOSE_HEIGHT && dx * dx + dz * dz < CLOSE_HORIZONTAL * CLOSE_HORIZONTAL) return true;
    }
    return false;
}

void IceAccess::physics_process(double) {
    auto* wolf = dynamic_cast<engine::CharacterBody*>(wolf_.get());
    if (!wolf) {
        applied_ = false;
        return;
    }
    if (close_to_ice(*wolf)) apply(*wolf);
    else restore();
}

void IceAccess::apply(engine::CharacterBody& wolf) {
    // The capsule is swapped on the first close step, while the slide override is requested again
    // on each one.
    if (!applied_ && own_radius_ && *own_radius_ > 0.0f) wolf.set_capsule(CLOSE_RADIUS, own_height_);
    SlideRuleOverrides::apply(wolf, this);
    applied_ = true;
}

void IceAccess::restore() {
    if (!applied_) return;
    applied_ = false;
    auto* wolf = dynamic_cast<engine::CharacterBody*>(wolf_.get());
    if (!wolf) return;
    if (own_radius_ && *own_radius_ > 0.0f) wolf->set_capsule(*own_radius_, own_height_);
    SlideRuleOverrides::release(*wolf, this);
}

void IceAccess::on_exit_tree() {
    restore();
    engine::Node::on_exit_tree();
}

}  // namespace woolbane
