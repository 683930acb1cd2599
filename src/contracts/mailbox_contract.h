#pragma once
// MailboxContract: what the level and its checkpoints use of a mailbox (OriginalMailbox). The mailbox
// node derives from it; the level root connects the wolf's respawned to rollback.
namespace engine { class Node3D; }

namespace woolbane {

class MailboxContract {
public:
    virtual ~MailboxContract() = default;
    // An opened mailbox becomes committed, so its delivery survives later respawns.
    virtual void commit() = 0;
    // An opened, uncommitted mailbox takes its delivery back and closes.
    virtual void rollback() = 0;
    // The mailbox's model, made when it is attached; the data-driven build turns it to its yaw.
    virtual engine::Node3D* visual() const { return nullptr; }
};

}  // namespace woolbane
