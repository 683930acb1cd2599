// Registers the level root with the scene class registry and gives the saves the interface texts.
#include "levels/level_classes.h"

#include "engine/scene/class_registry.h"
#include "levels/imported_level.h"
#include "levels/level_collision_classes.h"
#include "localization/localized_ui_lookup.h"
#include "save/save_files.h"

namespace woolbane {

void register_level_classes(engine::ClassRegistry& registry) {
    registry.register_type<ImportedLevel>("ImportedLevel");
    register_level_collision_classes(registry);
    SaveFiles::set_ui_text_lookup(&LocalizedUiLookup::instance());
}

}  // namespace woolbane
