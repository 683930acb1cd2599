/*
 * Binds the hub's node types to the class registry, each under its own TYPE_NAME, the key by which
 * the registry knows it.
 */
#include "game/hub_classes.h"

#include "engine/scene/class_registry.h"
#include "hub/lab_level_door.h"
#include "hub/studio_door.h"
#include "hub/studio_stand_in.h"

namespace woolbane {

void register_hub_classes(engine::ClassRegistry& registry) {
    registry.register_type<StudioStandIn>(StudioStandIn::TYPE_NAME);
    registry.register_type<StudioDoor>(StudioDoor::TYPE_NAME);
    registry.register_type<LabLevelDoor>(LabLevelDoor::TYPE_NAME);
}

}  // namespace woolbane
