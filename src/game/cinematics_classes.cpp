// Registration of the model actor: scene descriptions name it "OriginalCinematicActor", and levels
// make the model of an entity without a class of its own from its folder's "worn" scene; and of the
// level's dialogue triggers, the sequence player and the stand-in intro director.
#include "game/cinematics_classes.h"

#include "cinematics/camera_shot_maker.h"
#include "cinematics/catalogue_entry_intro.h"
#include "cinematics/dialogue_trigger.h"
#include "cinematics/imported_level_cinematics.h"
#include "cinematics/original_level_sequence.h"
#include "cinematics/original_rock_sequence.h"
#include "cinematics/level_intro_director.h"
#include "cinematics/original_camera_zones.h"
#include "models/original_cinematic_actor.h"
#include "cinematics/original_sequence.h"
#include "engine/scene/class_registry.h"
#include "flow/entry_controller.h"
#include "data/level_object_registry.h"

namespace woolbane {

void register_cinematics_classes(engine::ClassRegistry& registry) {
    registry.register_type<OriginalCinematicActor>(OriginalCinematicActor::TYPE_NAME);
    LevelObjectRegistry::set_model_actor_factory(&OriginalCinematicActor::instantiate_model);
    LevelObjectRegistry::register_installer(LevelObjectRegistry::DIALOGUE_TRIGGERS, &DialogueTrigger::install);
    // The movies: the sequence player, and the intro director of level 01 until its lessons exist.
    registry.register_type<OriginalSequence>(OriginalSequence::TYPE_NAME);
    registry.register_type<LevelIntroDirector>(LevelIntroDirector::TYPE_NAME);
    LevelObjectRegistry::register_object(LevelObjectRegistry::QUILLO_LESSONS,
                                         [](LevelRoot&) { return std::make_unique<LevelIntroDirector>(); });
    // A level entry opens with the pair of movies the catalogue plans for the level.
    EntryController::set_intro_source(&CatalogueEntryIntro::instance());
    // The camera assists: the level's camera zones, and the fixed shots of buttons, stones and seesaws.
    LevelObjectRegistry::register_installer(LevelObjectRegistry::CAMERA_ZONES, &OriginalCameraZones::install);
    CameraShotFactory::install(&CameraShotMaker::make);
    // The level movies and the director of an imported level's cinematics.
    registry.register_type<OriginalLevelSequence>(OriginalLevelSequence::TYPE_NAME);
    registry.register_type<ImportedLevelCinematics>(ImportedLevelCinematics::TYPE_NAME);
    registry.register_type<OriginalRockSequence>(OriginalRockSequence::TYPE_NAME);
    LevelObjectRegistry::register_object(LevelObjectRegistry::LEVEL_CINEMATICS,
                                         [](LevelRoot&) { return std::make_unique<ImportedLevelCinematics>(); });
}

}  // namespace woolbane
