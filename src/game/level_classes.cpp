// Registers the level root with the scene class registry and gives the saves the interface texts.
#include "game/level_classes.h"

#include "engine/scene/class_registry.h"
#include "levels/imported_level.h"
#include "game/level_collision_classes.h"
#include "game/level_flow_classes.h"
#include "data/level_object_registry.h"
#include "levels/original_dulo_flute_encounter.h"
#include "levels/original_early_polish.h"
#include "levels/original_slope_zones.h"
#include "levels/original_snow_effects.h"
#include "game/localized_ui_lookup.h"
#include "save/save_files.h"

namespace woolbane {

// Fills two places at start-up: the scene class registry receives node types under their names,
// and LevelObjectRegistry receives callbacks that run later, when a level is handed to them. The
// second function drives the whole set-up, including the collision and flow registrations, and
// calls the first for the callbacks registered here.
void register_level_ground_objects() {
    LevelObjectRegistry::register_installer(LevelObjectRegistry::EARLY_POLISH, [](LevelRoot& level, const std::string& path) {
        // For a level root that is not an ImportedLevel the cast gives null, and the installer
        // does nothing.
        if (auto* built = dynamic_cast<ImportedLevel*>(&level)) OriginalEarlyPolish::install(*built, path);
    });
    LevelObjectRegistry::register_record_object(LevelObjectRegistry::FLUTE_ENCOUNTER,
                                                [](LevelRoot&, const nlohmann::json& record) -> std::unique_ptr<engine::Node> {
                                                    return std::make_unique<OriginalDuloFluteEncounter>(record);
                                                });
}

void register_level_classes(engine::ClassRegistry& registry) {
    registry.register_type<ImportedLevel>("ImportedLevel");
    registry.register_type<OriginalSlopeZones>("OriginalSlopeZones");
    registry.register_type<OriginalSnowEffects>("OriginalSnowEffects");
    register_level_collision_classes(registry);
    register_level_ground_objects();
    register_level_flow_classes(registry);
    // The saves get a pointer to a function-local static, which lives until the program exits.
    SaveFiles::set_ui_text_lookup(&LocalizedUiLookup::instance());
}

}  // namespace woolbane
