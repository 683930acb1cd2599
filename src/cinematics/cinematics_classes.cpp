// Registration of the model actor: scene descriptions name it "OriginalCinematicActor", and levels
// make the model of an entity without a class of its own from its folder's "worn" scene; and of the
// level's dialogue triggers.
#include "cinematics/cinematics_classes.h"

#include "cinematics/dialogue_trigger.h"
#include "cinematics/original_cinematic_actor.h"
#include "engine/scene/class_registry.h"
#include "levels/level_object_registry.h"

namespace woolbane {

void register_cinematics_classes(engine::ClassRegistry& registry) {
    registry.register_type<OriginalCinematicActor>(OriginalCinematicActor::TYPE_NAME);
    LevelObjectRegistry::set_model_actor_factory(&OriginalCinematicActor::instantiate_model);
    LevelObjectRegistry::register_installer(LevelObjectRegistry::DIALOGUE_TRIGGERS, &DialogueTrigger::install);
}

}  // namespace woolbane
