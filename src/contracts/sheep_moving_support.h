#pragma once
// SheepMovingSupport: a raft or a sliding ice block that carries sheep along (it moves them by its
// own displacement every step and anchors each rider with set_moving_anchor). The sheep only asks it
// whether it still rides it. Callers find it with dynamic_cast.
namespace engine { class Node; }

namespace woolbane {

class SheepMovingSupport {
public:
    virtual ~SheepMovingSupport() = default;
    virtual bool is_rider(const engine::Node& actor) const = 0;
    // A raft (its riders' moving-floor settings are switched off while they ride it).
    virtual bool is_raft() const { return false; }
};

}  // namespace woolbane
