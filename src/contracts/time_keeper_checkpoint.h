#pragma once
// TimeKeeperCheckpoint: what the level snapshot sets on a level's clock: taken (its level's clock is
// in the progress) or offered again. Found with dynamic_cast.
#include <string>

namespace woolbane {

class TimeKeeperCheckpoint {
public:
    virtual ~TimeKeeperCheckpoint() = default;
    // The level whose clock it is.
    virtual const std::string& clock_level() const = 0;
    virtual void set_collected(bool collected) = 0;
};

}  // namespace woolbane
