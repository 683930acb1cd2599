#pragma once
// FallingGateCheckpoint: what the level snapshot keeps of a falling gate (a member of
// "falling_gates"): whether it is open and whether it stays so. Found with dynamic_cast.
namespace woolbane {

class FallingGateCheckpoint {
public:
    static constexpr const char* LIST_GROUP = "falling_gates";
    virtual ~FallingGateCheckpoint() = default;
    virtual bool gate_opened() const = 0;
    virtual bool gate_latched() const = 0;
    // Both flags, jumping to the matching final pose.
    virtual void restore_state(bool is_open, bool is_latched) = 0;
};

}  // namespace woolbane
