// Every level root's "PauseMenu" is an OriginalPauseMenu.
#include "game/pause_menu_classes.h"

#include <memory>

#include "data/level_object_registry.h"
#include "engine/scene/class_registry.h"
#include "shell/original_pause_menu.h"

namespace woolbane {

// Makes a new OriginalPauseMenu for each factory call, whatever the level root, and also registers
// the type by name, so the scene class registry and the level object registry both know it.
void register_pause_menu_objects() {
    using R = LevelObjectRegistry;
    R::register_object(R::PAUSE_MENU, [](LevelRoot&) -> std::unique_ptr<engine::Node> {
        return std::make_unique<OriginalPauseMenu>();
    });
}

void register_pause_menu_classes(engine::ClassRegistry& registry) {
    registry.register_type<OriginalPauseMenu>(OriginalPauseMenu::TYPE_NAME);
    register_pause_menu_objects();
}

}  // namespace woolbane
