#pragma once
// LevelEntry: the level-entry controller, the level root's child "EntryController", which plays the
// level's intro or opens the iris once the player goes in. Whoever builds it registers its type
// under the node name, so that a level scene without one can be given one.
#include <memory>

#include "engine/scene/node.h"

namespace woolbane {

class LevelEntry {
public:
    static constexpr const char* NODE_NAME = "EntryController";

    virtual ~LevelEntry() = default;
    // Starts the entry; acts once.
    virtual void begin() = 0;

    // The scene root's entry controller; when it has none, one is made through the class registry
    // under NODE_NAME and attached (nullptr when no such type is registered).
    static LevelEntry* ensure_in(engine::Node& scene_root);
};

}  // namespace woolbane
