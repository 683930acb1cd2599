#pragma once
// WolfHeldItem: what the wolf uses of the item it holds (the inventory's equipped node). Class ids are
// the catalogue's: fan 7, rocket 10, flute 41, hair dryer 58, mine detector 61, umbrella 62.
#include <string>

#include "engine/scene/node.h"

namespace woolbane {

class WolfBody;

class WolfHeldItem {
public:
    static constexpr int FAN = 7;
    static constexpr int ROCKET = 10;
    static constexpr int FLUTE = 41;
    static constexpr int HAIR_DRYER = 58;
    static constexpr int MINE_DETECTOR = 61;
    static constexpr int UMBRELLA = 62;

    virtual ~WolfHeldItem() = default;

    virtual int item_class() const = 0;
    // Switched on (fan, hair dryer), open (umbrella), playing (flute).
    virtual bool is_active() const { return false; }
    virtual engine::Node* holder() const = 0;
    // The mine detector's phase ("idle" while it rests).
    virtual std::string phase() const { return "idle"; }

    virtual bool step_umbrella(WolfBody& wolf, double delta) { return false; }
    virtual bool step_player(WolfBody& wolf, double delta) { return false; }
    virtual void deactivate() {}
    virtual void sync_held_pose() {}
};

}  // namespace woolbane
