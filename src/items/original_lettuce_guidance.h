#pragma once
// OriginalLettuceGuidance: what a lettuce in the wolf's hand points at, for its range prompt: the
// nearest sheep, or free lettuce, within 6 m around and 1.5 m up or down of a point. A lettuce counts
// as 6 m farther than a sheep at the same spot (its score is d² + 36 against d²), so sheep win unless
// much farther away; on equal scores the earlier candidate wins (sheep in "sheep_targets" order, then
// lures in "sheep_attractors" order). Static, never made.
#include <optional>

#include "contracts/detection_report.h"
#include "engine/core/math.h"

namespace engine { class Node; }

namespace woolbane {

class OriginalLettuceGuidance {
public:
    OriginalLettuceGuidance() = delete;

    static constexpr const char* SHEEP_GROUP = "sheep_targets";
    static constexpr float RANGE = 6.0f;            // m, horizontally
    static constexpr float HEIGHT = 1.5f;           // m, up or down
    static constexpr float LETTUCE_PENALTY = 36.0f; // added to a lettuce's squared distance
    static constexpr float NEAR_LIMIT = 5.4f;       // m: the prompt turns red from here on

    struct Result {
        engine::Node* target = nullptr;
        float distance = 0.0f;   // horizontal, m
        int value = 0;           // whole part of distance x 65535 / 6
        bool sheep = false;
        bool near_limit = false;
        DetectionReport report() const { return DetectionReport{value, sheep, 0}; }
    };

    // The value of a distance: its share of the range in 65535ths, whole part.
    static int value_of(float distance);
    // The nearest candidate around `point`, other than `item`, in the item's world; none in range.
    static std::optional<Result> query(const engine::Node& item, const engine::Vec3& point);
};

}  // namespace woolbane
