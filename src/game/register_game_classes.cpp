// The game's node types, by the names scene descriptions use.
#include "game/register_game_classes.h"

#include "engine/scene/class_registry.h"
#include "cinematics/cinematics_classes.h"
#include "levels/level_classes.h"

namespace woolbane {

void register_game_classes(engine::ClassRegistry& registry) {
    (void)registry;
    // One line per type, grouped by area, e.g.:
    // registry.register_type<TovikController>("TovikController");
    register_level_classes(registry);
    register_cinematics_classes(registry);
}

}  // namespace woolbane
