/*
 * Turns a goal record into a world box and radius on entering the tree, then tests wolf and sheep
 * against them in the physics step. Both go through qualifies(), the wolf with the box required
 * and the sheep without; the first match is handed to an OriginalLevelCompletion.
 */
#include "flow/original_level_goal.h"

#include <cmath>

#include "contracts/sheep_contract.h"
#include "engine/scene/node_cast.h"
#include "engine/scene/scene_tree.h"
#include "flow/original_level_completion.h"
#include "contracts/wolf_contract.h"

namespace woolbane {

OriginalLevelGoal::OriginalLevelGoal() : engine::Node3D("Goal") { set_physics_process(true); }

// Reads `definition`, which must be filled in before the node is attached. The position is set
// first because the box is relative to it: a lower y of -1 with the goal at y 10 becomes 9.
void OriginalLevelGoal::on_enter_tree() {
    engine::Node* root = parent();
    player_ = root ? root->find_child(PLAYER_NODE) : nullptr;
    const auto centre = GameSpace::vector_from_json(definition.value("pos", nlohmann::json()));
    set_global_position(GameSpace::from_export(centre.value_or(engine::Vec3(0.0f))));
    const auto box = definition.contains("box") ? GameSpace::original_box(definition["box"]) : std::nullopt;
    bounds = box.value_or(GameSpace::WorldBox{});
    bounds.lower += global_position();
    bounds.upper += global_position();
    const auto& r = definition.value("radius", nlohmann::json());
    radius = r.is_number() ? r.get<float>() : 0.0f;
}

bool OriginalLevelGoal::qualifies(const engine::Vec3& point, bool require_box) const {
    if (point.y < bounds.lower.y || point.y > bounds.upper.y) return false;
    const engine::Vec3 centre = global_position();
    // The rim counts: with radius 5, a point 3 away in x and 4 in z is exactly 5 off and passes.
    if (std::hypot(point.x - centre.x, point.z - centre.z) > radius) return false;
    return !require_box || bounds.holds(point);
}

void OriginalLevelGoal::physics_process(double) {
    if (completed) return;
    const auto* wolf = engine::node_cast<WolfContract>(player_.get());
    const auto* body = engine::node_cast<engine::Node3D>(player_.get());
    if (!wolf || !body) return;
    // A locked, fading or dying wolf only delays the goal; the next step tests again.
    if (wolf->cinematic_controls_locked() || wolf->tutorial_movement_locked() || wolf->fade_remaining() > 0.0f ||
        is_death_state(wolf->current_state()))
        return;
    if (!qualifies(body->global_position(), true)) return;
    if (engine::Node* sheep = goal_sheep()) complete(sheep);
}

engine::Node* OriginalLevelGoal::goal_sheep() const {
    const engine::SceneTree* t = tree();
    if (!t) return nullptr;
    for (engine::Node* member : t->group_members(SHEEP_GROUP)) {
        const auto* sheep = dynamic_cast<const SheepContract*>(member);
        // The first fitting sheep in group order wins.
        if (!sheep || sheep->dead() || member->world() != world()) continue;
        if (qualifies(sheep->goal_position(), false)) return member;
    }
    return nullptr;
}

void OriginalLevelGoal::complete(engine::Node* sheep) {
    if (completed) return;
    completed = true;
    engine::Node* root = parent();
    if (!root) return;
    auto* completion = root->add_new_child<OriginalLevelCompletion>();
    completion_ = completion;
    completion->begin(level_id, sheep);
}

}  // namespace woolbane
