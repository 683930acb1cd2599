// Registration of the items. Until the item catalogue gives each class its own item, every item class
// of the catalogue but the lettuce becomes a stand-in item that can be picked up, chosen on the wheel
// and held. The lettuce stays a plain model: in hand the action prompt offers to set it down, which
// only the lettuce itself can do.
#include "game/item_classes.h"

#include <array>
#include <memory>
#include <string>

#include "engine/scene/class_registry.h"
#include "levels/imported_level.h"
#include "data/level_object_registry.h"
#include "items/stand_in_item.h"

namespace woolbane {

namespace {

// Dynamite, fan, rocket, perfume, flute, elastic band, magnet, sheep costume, ghost costume.
constexpr std::array<int, 9> STAND_IN_CLASSES{2, 7, 10, 39, 41, 42, 66, 80, 125};

std::unique_ptr<engine::Node> make_stand_in(const EntitySpawn& spawn) {
    auto item = std::make_unique<StandInItem>();
    item->set_class_id(spawn.entity.class_id);
    item->set_item_id(spawn.level.level_id() + ":" + std::to_string(spawn.entity.res));
    item->visual_scene = spawn.worn_scene;
    // The build's own fields (an item id of its own, the model scene) win.
    item->apply_settings(spawn.fields);
    return item;
}

}  // namespace

void register_item_classes(engine::ClassRegistry& registry) {
    registry.register_type<StandInItem>(StandInItem::TYPE_NAME);
    for (int class_id : STAND_IN_CLASSES) LevelObjectRegistry::register_entity(class_id, &make_stand_in);
}

}  // namespace woolbane
