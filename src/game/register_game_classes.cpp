// The game's node types, by the names scene descriptions use.
#include "game/register_game_classes.h"

#include "engine/scene/class_registry.h"
#include "actors/actor_classes.h"
#include "cinematics/cinematics_classes.h"
#include "effects/effects_classes.h"
#include "hub/hub_classes.h"
#include "inventory/inventory_classes.h"
#include "items/item_classes.h"
#include "levels/level_classes.h"
#include "localization/original_language_wheel.h"
#include "player/tovik_clip_player.h"
#include "player/tovik_controller.h"
#include "updates/update_gate.h"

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
    registry.register_type<OriginalLanguageWheel>(OriginalLanguageWheel::TYPE_NAME);
}

}  // namespace woolbane
