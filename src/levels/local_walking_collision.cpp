// LocalWalkingCollision: free wall sliding for the walking wolf inside a few boxes.
#include "levels/local_walking_collision.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/physics/character_body.h"
#include "levels/level_wolf.h"
#include "levels/original_visual_collision.h"
#include "levels/slide_rule_overrides.h"
#include "contracts/wolf_contract.h"

namespace woolbane {

LocalWalkingCollision::LocalWalkingCollision() : engine::Node(NODE_NAME) {
    set_physics_process_priority(PHYSICS_PRIORITY);
}

// Boxes collect in a local list and replace `entries` only after the last one has passed. An empty
// list is accepted and leaves no box, which keeps the sliding off everywhere.
bool LocalWalkingCollision::set_entries_from_json(const nlohmann::json& list, const std::string& source) {
    if (!list.is_array()) {
        engine::Log::warning("Walking profile ignored: " + source + ": not a list");
        return false;
    }
    std::vector<engine::Aabb> read;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto box = OriginalVisualCollision::region_from_json(list[i]);
        if (!box) {
            engine::Log::warning("Walking profile ignored: " + source + ": bad field [" + std::to_string(i) + "]");
            return false;
        }
        read.push_back(*box);
    }
    entries = std::move(read);
    return true;
}

// Needs one node that is both a WolfContract and a CharacterBody. The box test uses the body's
// position alone, so a wolf whose shape merely reaches into a box does not count.
bool LocalWalkingCollision::enabled() const {
    const engine::Node* node = LevelWolf::find(*this);
    const auto* wolf = dynamic_cast<const WolfContract*>(node);
    const auto* body = dynamic_cast<const engine::CharacterBody*>(node);
    if (!wolf || !body) return false;
    const WolfState s = wolf->current_state();
    const bool walking = s == WolfState::IDLE || s == WolfState::WALK || s == WolfState::SNEAK || s == WolfState::LAND;
    if (!walking || wolf->cinematic_controls_locked() || !body->is_on_floor()) return false;
    const engine::Vec3 p = body->global_position();
    return std::any_of(entries.begin(), entries.end(), [&](const engine::Aabb& box) { return box.has_point(p); });
}

void LocalWalkingCollision::physics_process(double) {
    if (!enabled()) {
        restore();
        return;
    }
    // Not null here: enabled() has just found the same node and seen that it is a CharacterBody.
    auto* body = LevelWolf::body(*this);
    if (applied_ && applied_to_.get() != body) restore();   // another wolf: let the old one go
    SlideRuleOverrides::apply(*body, this);
    applied_to_ = engine::WeakRef<engine::Node>(body);
    applied_ = true;
}

// May be called at any time, since it does nothing unless an override is applied. If the wolf has
// been freed meanwhile, there is nothing to release and only the own state is cleared.
void LocalWalkingCollision::restore() {
    if (!applied_) return;
    applied_ = false;
    if (auto* body = dynamic_cast<engine::CharacterBody*>(applied_to_.get())) SlideRuleOverrides::release(*body, this);
    applied_to_.reset();
}

void LocalWalkingCollision::on_exit_tree() {
    // No physics step follows once the node is out of the tree, so the wolf would otherwise keep
    // the override.
    restore();
    engine::Node::on_exit_tree();
}

}  // namespace woolbane
