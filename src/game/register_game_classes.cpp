// The game's node types, by the names scene descriptions use.
#include "game/register_game_classes.h"

#include "engine/scene/class_registry.h"
#include "game/actor_classes.h"
#include "game/cinematics_classes.h"
#include "game/effects_classes.h"
#include "game/hub_classes.h"
#include "game/inventory_classes.h"
#include "game/item_classes.h"
#include "game/level_classes.h"
#include "game/mechanics_classes.h"
#include "game/pause_menu_classes.h"
#include "shell/original_language_wheel.h"
#include "player/tovik_clip_player.h"
#include "player/tovik_controller.h"
#include "shell/update_gate.h"

namespace woolbane {

void register_game_classes(engine::ClassRegistry& registry) {
    (void)registry;
    // One line per type, grouped by area, e.g.:
    // registry.register_type<TovikController>("TovikController");
    registry.register_type<TovikController>(TovikController::TYPE_NAME);
    registry.register_type<TovikClipPlayer>(TovikClipPlayer::TYPE_NAME);
    register_level_classes(registry);
    register_cinematics_classes(registry);
    register_effects_classes(registry);
    register_actor_classes(registry);
    register_hub_classes(registry);
    registry.register_type<UpdateGate>(UpdateGate::TYPE_NAME);
    register_inventory_classes(registry);
    register_item_classes(registry);
    register_mechanics_classes(registry);
    registry.register_type<OriginalLanguageWheel>(OriginalLanguageWheel::TYPE_NAME);
    register_pause_menu_classes(registry);
}

}  // namespace woolbane
