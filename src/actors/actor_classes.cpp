// Registration of the creatures: the guard is made for every entity of class 1.
#include "actors/actor_classes.h"

#include "actors/original_dulo.h"
#include "actors/original_grounded_actor.h"
#include "engine/scene/class_registry.h"
#include "levels/imported_level.h"
#include "levels/level_object_registry.h"

namespace woolbane {

void register_actor_classes(engine::ClassRegistry& registry) {
    registry.register_type<OriginalDulo>(OriginalDulo::TYPE_NAME);
    LevelObjectRegistry::register_entity(ImportedLevel::DULO_CLASS, [](const EntitySpawn& spawn) {
        auto guard = std::make_unique<OriginalDulo>();
        guard->apply_settings(spawn.fields);
        return guard;
    });
}

}  // namespace woolbane
