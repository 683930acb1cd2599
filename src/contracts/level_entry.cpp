// LevelEntry: finding or making a scene's entry controller.
#include "contracts/level_entry.h"

#include "engine/core/log.h"
#include "engine/scene/class_registry.h"

namespace woolbane {

LevelEntry* LevelEntry::ensure_in(engine::Node& scene_root) {
    if (engine::Node* existing = scene_root.find_child(NODE_NAME)) {
        if (auto* entry = dynamic_cast<LevelEntry*>(existing)) return entry;
        // A child of another type stays in place, and no second controller is made beside it.
        engine::Log::warning("'" + scene_root.name() + "/" + NODE_NAME + "' is not a level-entry controller");
        return nullptr;
    }
    std::unique_ptr<engine::Node> made = engine::ClassRegistry::instance().create(NODE_NAME);
    // Catches a null node as well as one of another type, which is destroyed here unattached.
    if (!dynamic_cast<LevelEntry*>(made.get())) return nullptr;
    // The name lets the next call find this node.
    made->set_name(NODE_NAME);
    return dynamic_cast<LevelEntry*>(scene_root.add_child(std::move(made)));
}

}  // namespace woolbane
