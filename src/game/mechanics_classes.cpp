// Registration of the level mechanics: the level environment, the climb file's zones (both level
// builds run the installer), a cover rock for every entity of class 35 and a bush for every one of
// class 48.
#include "game/mechanics_classes.h"

#include "data/level_object_registry.h"
#include "engine/scene/class_registry.h"
#include "levels/imported_level.h"
#include "mechanics/original_bush.h"
#include "mechanics/original_level_environment.h"
#include "mechanics/stand_in_climb_zone.h"
#include "mechanics/stand_in_cover_rock.h"

namespace woolbane {

namespace {
constexpr int COVER_ROCK_CLASS = 35;
}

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
    registry.register_type<StandInClimbZone>(StandInClimbZone::TYPE_NAME);
    registry.register_type<StandInCoverRock>(StandInCoverRock::TYPE_NAME);
    LevelObjectRegistry::register_installer(LevelObjectRegistry::CLIMB_ZONES, &StandInClimbZone::install);
    LevelObjectRegistry::register_entity(COVER_ROCK_CLASS, [](const EntitySpawn& spawn) {
        auto rock = std::make_unique<StandInCoverRock>();
        nlohmann::json fields = spawn.fields;
        if (!fields.contains("visual_scene")) fields["visual_scene"] = spawn.worn_scene;
        rock->apply_settings(fields);
        return rock;
    });
    // The bush of class 48 with the build's fields (the defaults in both level builds).
    registry.register_type<OriginalBush>(OriginalBush::TYPE_NAME);
    LevelObjectRegistry::register_entity(OriginalBush::CLASS_ID, [](const EntitySpawn& spawn) {
        auto bush = std::make_unique<OriginalBush>();
        bush->apply_settings(spawn.fields);
        return bush;
    });
}

}  // namespace woolbane
