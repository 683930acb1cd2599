#pragma once
// DetectionReport: what the wolf's range prompt shows for the item in its hand (the lettuce's nearest
// sheep or lettuce, the fan's nearest smelling sheep, the flute's nearest guard): how near the thing
// is, from 0 (at the item) to 65535 (at the edge of the range), and which icon names it. An item that
// reports offers DetectionSource; callers find it with dynamic_cast on the wolf's equipped node.
#include <optional>

namespace woolbane {

struct DetectionReport {
    static constexpr int MAX_VALUE = 65535;
    static constexpr int GUARD_CLASS = 1;

    int value = 0;
    bool sheep = false;   // the sheep icon
    int class_id = 0;     // GUARD_CLASS: the guard icon; anything else with `sheep` false: the lettuce icon
};

class DetectionSource {
public:
    virtual ~DetectionSource() = default;
    // This step's report; none when there is nothing in range.
    virtual std::optional<DetectionReport> detection_report() const = 0;
};

}  // namespace woolbane
