#pragma once
// BreakableRocksCheckpoint: what the level snapshot keeps of rocks a blast breaks: the `res` of their
// definition and whether they are broken. Found with dynamic_cast.
#include <cstdint>
#include <optional>

namespace woolbane {

class BreakableRocksCheckpoint {
public:
    virtual ~BreakableRocksCheckpoint() = default;
    // None when the definition has no whole `res`.
    virtual std::optional<int64_t> definition_resource() const = 0;
    virtual bool broken() const = 0;
    virtual void restore_saved_state(bool was_broken) = 0;
};

}  // namespace woolbane
