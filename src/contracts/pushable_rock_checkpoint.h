#pragma once
// PushableRockCheckpoint: what the level snapshot keeps of a rock the wolf rolls (a member of
// "pushable_rocks") beyond its place: whether its mailbox's box was delivered. Found with dynamic_cast.
namespace woolbane {

class PushableRockCheckpoint {
public:
    static constexpr const char* LIST_GROUP = "pushable_rocks";
    virtual ~PushableRockCheckpoint() = default;
    virtual bool delivered_box() const = 0;
    virtual void set_delivered_box(bool delivered) = 0;
};

}  // namespace woolbane
