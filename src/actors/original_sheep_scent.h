#pragma once
// OriginalSheepScent: a sheep's reaction to a placed perfume. The sheep turns toward it ("turn"),
// sniffs ("sniff") and walks up the scent trail ("walk") while it can smell it and is not yet within
// 0.8 m, sniffing again whenever it loses the scent or arrives; its voice stays silent all along. One
// per sheep, a plain object the sheep owns; while it is active the sheep's phase is "scent_" followed
// by the reaction's phase.
#include <string>

#include "engine/scene/node.h"

namespace woolbane {

class OriginalSheep;

class OriginalSheepScent {
public:
    static constexpr float ARRIVAL = 0.8f;        // horizontal; nearer, the sheep sniffs in place
    static constexpr float WALK_SPEED = 2.5f;
    static constexpr const char* PHASE_PREFIX = "scent_";

    // Steps the reaction with `perfume` (a member of "sheep_attractors" of the perfume kind, or none).
    // True when it moved the sheep in this physics step.
    bool step(OriginalSheep& sheep, engine::Node* perfume, double delta);
    // Back to inactive; the sheep returns to "idle". Nothing when already inactive.
    void reset(OriginalSheep& sheep);
    void enter(OriginalSheep& sheep, const std::string& phase);

    bool active() const { return !phase.empty(); }

    engine::WeakRef<engine::Node> target;
    std::string phase;           // "", "turn", "sniff" or "walk"
    double elapsed = 0.0;
};

}  // namespace woolbane
