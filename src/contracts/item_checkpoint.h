#pragma once
// ItemCheckpoint: what the level snapshot keeps of an item (GameItem) beyond what its pickup and world
// contracts offer: whether it is switched on and set down, whether it is on its way back home by
// itself (a lettuce growing again, a spent dynamite), and the elastic band's own record. Found with
// dynamic_cast.
#include <nlohmann/json_fwd.hpp>

namespace woolbane {

class ItemCheckpoint {
public:
    virtual ~ItemCheckpoint() = default;
    virtual bool is_active() const = 0;
    virtual void set_active(bool active) = 0;
    virtual void set_deployed(bool deployed) = 0;
    virtual bool respawning() const { return false; }
    // The elastic band's record: false (and `record` untouched) for every other item.
    virtual bool band_state(nlohmann::json& record) const { return false; }
    virtual void restore_band_state(const nlohmann::json& record) {}
};

}  // namespace woolbane
