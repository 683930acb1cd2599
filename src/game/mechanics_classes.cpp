#include "game/mechanics_classes.h"

#include "data/level_object_registry.h"
#include "engine/scene/class_registry.h"
#include "levels/imported_level.h"
#include "mechanics/original_level_environment.h"

namespace woolbane {

void register_mechanics_classes(engine::ClassRegistry& registry) {
    registry.register_type<OriginalLevelEnvironment>(OriginalLevelEnvironment::TYPE_NAME);
    // The environment learns the level's piranhas from its entity records, in their order.
    LevelObjectRegistry::register_object(LevelObjectRegistry::LEVEL_ENVIRONMENT, [](LevelRoot& level) {
        auto environment = std::make_unique<OriginalLevelEnvironment>();
        if (const auto* built = dynamic_cast<const ImportedLevel*>(&level))
            for (const EntityRecord& e : built->entities)
                if (e.class_id == OriginalLevelEnvironment::PIRANHA_CLASS) environment->piranha_resources.push_back(e.res);
        return environment;
    });
}

}  // namespace woolbane
