#pragma once
// CarryWalk: the wolf's walk while it carries something over its head. The carried object owns one
// from the end of its lift to its put-down, made by the wolf (WolfBody::make_carry_walk), and steps it
// whenever the wolf's chain gives the carried object the wolf's physics step.
namespace engine { class Node; }

namespace woolbane {

class CarryWalk {
public:
    virtual ~CarryWalk() = default;
    // Moves `carried`'s carrier for one physics step; nothing when it has none.
    virtual void step(engine::Node& carried, double delta) = 0;
};

}  // namespace woolbane
