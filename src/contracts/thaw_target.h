#pragma once
// ThawTarget: what the hair dryer heats (the members of "thaw_targets": the ice blocks that melt after
// a second of heat). The dryer calls on_heat every step in which the target's position lies in its
// blast of hot air. Callers find it with dynamic_cast.
namespace woolbane {

class ThawTarget {
public:
    static constexpr const char* GROUP = "thaw_targets";

    virtual ~ThawTarget() = default;
    virtual void on_heat(double delta) = 0;
};

}  // namespace woolbane
