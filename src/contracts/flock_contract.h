#pragma once
// FlockContract: what the level flow and the wolf's actions read of a level's flock (OriginalFlock,
// the node "Flock" under the level root, attached after every entity). The flock node derives from
// it; callers find it by name and dynamic_cast. A level may have no flock, and a flock may have no
// guard or no sheep: every answer below is then "none".
#include <vector>

namespace engine { class Node; }

namespace woolbane {

class FlockContract {
public:
    static constexpr const char* NODE_NAME = "Flock";

    virtual ~FlockContract() = default;

    // The level's guard (the first member of "dulo_guards" when the flock was attached), or nullptr.
    virtual engine::Node* guard_node() const = 0;
    // True while that guard chases or catches the wolf; false without a guard.
    virtual bool guard_chasing() const = 0;
    // The member sheep, in the order they were attached (each a SheepContract); fixed at attach.
    virtual std::vector<engine::Node*> members() const = 0;
    // The pen sheep that is away from the pen (carried or standing outside it) in this physics step.
    virtual engine::Node* outside_sheep_node() const = 0;
    // A sheep in the pen while another pen sheep is away: it cannot be lifted, lured or called.
    virtual bool restricted(const engine::Node& sheep) const = 0;
};

}  // namespace woolbane
