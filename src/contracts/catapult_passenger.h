#pragma once
// CatapultPassenger: what a catapult asks of a body besides the wolf that may lie in its bucket and be
// thrown (a sheep, a small rock): whether it may be thrown now, who flies it, and how its flight began
// and ended. The body node derives from it; the catapult finds it with dynamic_cast on the members of
// "sheep_targets" and "carryable_rocks".
namespace engine { class Node; }

namespace woolbane {

class CatapultPassenger {
public:
    static constexpr const char* ROCKS_GROUP = "carryable_rocks";

    virtual ~CatapultPassenger() = default;
    // Not carried, not lost, not shattered, not flying from something else.
    virtual bool catapult_may_throw() const = 0;
    // The catapult flying it, or none; while set its own movement does nothing.
    virtual void set_catapult_owner(engine::Node* catapult) = 0;
    virtual engine::Node* catapult_owner() const = 0;
    // The throw begins (a sheep forgets its lures and leaves its support).
    virtual void catapult_launched() {}
    // The flight ended, on a contact (impact) or at its end point.
    virtual void catapult_landed(bool impact) = 0;
};

}  // namespace woolbane
