// TutorialProgress: the single-box tests.
#include "data/tutorial_progress.h"

#include <nlohmann/json.hpp>

#include "data/game_space.h"

namespace woolbane {

bool TutorialProgress::contains(const nlohmann::json& box, const engine::Vec3& point) {
    const auto world = GameSpace::original_box(box);
    return world && world->holds(point, true);
}

bool TutorialProgress::contains_xz(const nlohmann::json& box, const engine::Vec3& point) {
    const auto world = GameSpace::original_box(box);
    return world && world->holds(point, false);
}

std::optional<engine::Vec3> TutorialProgress::center(const nlohmann::json& box) {
    // original_point is linear, so the raw centre lands midway between the world box's corners.
    const auto world = GameSpace::original_box(box);
    if (!world) return std::nullopt;
    return (world->lower + world->upper) * 0.5f;
}

}  // namespace woolbane
