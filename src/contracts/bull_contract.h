#pragma once
// BullContract: what a level's leaf heaps ask of the bulls (group "bulls"): whether a bull is on the
// move, and, for the bull that guards a heap, to wake it when the heap rustles.
namespace woolbane {

class BullContract {
public:
    static constexpr const char* GROUP = "bulls";

    virtual ~BullContract() = default;
    // An asleep bull that stands on the ground starts waking.
    virtual void wake_from_noise() = 0;
    // True while it charges, skids, returns home or escapes, until it has escaped.
    virtual bool query_moved() const = 0;
};

}  // namespace woolbane
