// Registration of the creatures: the guard is made for every entity of class 1, a sheep for every
// entity of class 11, and every level gets its flock.
#include "actors/actor_classes.h"

#include "actors/original_dulo.h"
#include "actors/original_flock.h"
#include "actors/original_grounded_actor.h"
#include "actors/original_sheep.h"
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
    // The flock and its sheep.
    registry.register_type<OriginalSheep>(OriginalSheep::TYPE_NAME);
    LevelObjectRegistry::register_entity(ImportedLevel::SHEEP_CLASS, [](const EntitySpawn& spawn) {
        auto sheep = std::make_unique<OriginalSheep>();
        sheep->apply_settings(spawn.fields);
        return sheep;
    });
    LevelObjectRegistry::register_object(LevelObjectRegistry::FLOCK, [](ImportedLevel&) {
        return std::make_unique<OriginalFlock>();
    });
}

}  // namespace woolbane
