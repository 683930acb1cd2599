// OriginalLettuceGuidance: the sheep or lettuce nearest to a held lettuce.
#include "items/original_lettuce_guidance.h"

#include <cmath>

#include "contracts/sheep_attractor.h"
#include "contracts/sheep_contract.h"
#include "engine/scene/node3d.h"
#include "engine/scene/scene_tree.h"
#include "items/lettuce_item.h"

namespace woolbane {

// Chooses the one target a held lettuce points to: query walks the sheep group, then the
// attractors, drops candidates that fail the filters or lie out of reach, and keeps the lowest
// score. The score only ranks; the result carries the true horizontal distance and its
// whole-number share of the range, so 3 m gives 32767. query tests the range before it converts,
// which keeps that value between 0 and MAX_VALUE. No state is kept between calls.
int OriginalLettuceGuidance::value_of(float distance) {
    return int(std::floor(double(distance) * double(DetectionReport::MAX_VALUE) / double(RANGE)));
}

namespace {

// A sheep that can be led now.
bool sheep_counts(const engine::Node& node) {
    const auto* sheep = dynamic_cast<const SheepContract*>(&node);
    return sheep && !sheep->dead() && !sheep->carried_by() && !sheep->sleepy_now() && !sheep->restricted_by_flock();
}

// A lettuce lying free (not held, not eaten).
bool lettuce_counts(const engine::Node& node) {
    const auto* lettuce = dynamic_cast<const LettuceItem*>(&node);
    return lettuce && lettuce->available() && !lettuce->holder() && !lettuce->eaten();
}

}  // namespace

std::optional<OriginalLettuceGuidance::Result> OriginalLettuceGuidance::query(const engine::Node& item,
                                                                               const engine::Vec3& point) {
    engine::SceneTree* tree = item.tree();
    if (!tree) return std::nullopt;
    std::optional<Result> best;
    float best_score = 0.0f;
    for (const char* group : {SHEEP_GROUP, SheepAttractor::GROUP}) {
        // This compares addresses, not letters; it works because the list above holds this same
        // constant.
        const bool sheep_group = group == SHEEP_GROUP;
        for (engine::Node* member : tree->group_members(group)) {
            if (member == &item || member->world() != item.world()) continue;
            auto* node = dynamic_cast<engine::Node3D*>(member);
            if (!node) continue;
            const bool is_sheep = sheep_group && dynamic_cast<SheepContract*>(member);
            // In the sheep group anything that is not a sheep is dropped. In the attractor group
            // every member must pass as a free lettuce.
            if (is_sheep ? !sheep_counts(*member) : (sheep_group || !lettuce_counts(*member))) continue;
            const engine::Vec3 d = node->global_position() - point;
            if (std::fabs(d.y) > HEIGHT) continue;
            const float squared = d.x * d.x + d.z * d.z;
            if (squared > RANGE * RANGE) continue;
            // A sheep in range scores at most 36 and a lettuce at least 36: a sheep at 5 m has 25,
            // a lettuce at 1 m has 37. As sheep are visited first and an equal score does not
            // replace the best, a lettuce is chosen only when no eligible sheep is in range.
            const float score = squared + (is_sheep ? 0.0f : LETTUCE_PENALTY);
            if (best && score >= best_score) continue;
            const float distance = std::sqrt(squared);
            best = Result{member, distance, value_of(distance), is_sheep, distance >= NEAR_LIMIT};
            best_score = score;
        }
    }
    return best;
}

}  // namespace woolbane
