#pragma once
// MailboxCheckpoint: what the level snapshot keeps of a mailbox: the `res` of its definition, whether
// it was opened and committed, and its live boxes as saved containers ({resource, position, state,
// held}). Found with dynamic_cast.
#include <cstdint>
#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace woolbane {

class MailboxCheckpoint {
public:
    virtual ~MailboxCheckpoint() = default;
    virtual std::optional<int64_t> definition_resource() const = 0;
    virtual bool mailbox_opened() const = 0;
    virtual bool mailbox_committed() const = 0;
    // A list of container records.
    virtual nlohmann::json saved_containers() const = 0;
    // Both flags and the boxes of `containers` (a list; entries it cannot use are skipped); an opened
    // mailbox shows its letter fully out, not the opening.
    virtual void restore_saved_state(bool opened, bool committed, const nlohmann::json& containers) = 0;
};

}  // namespace woolbane
