#pragma once
// GhostTarget: what the ghost costume's boo calls on every member of "ghost_targets" within reach (the
// item lab's ghost dummy). Callers find it with dynamic_cast.
namespace engine {
class Node;
}

namespace woolbane {

class GhostTarget {
public:
    static constexpr const char* GROUP = "ghost_targets";

    virtual ~GhostTarget() = default;
    virtual void on_ghost_boo(engine::Node* wolf) = 0;
};

}  // namespace woolbane
