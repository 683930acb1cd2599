// Registration of the items. Every class of the catalogue is a real item: the dynamite, lettuce, fan,
// perfume, flute, rocket and magnet, the elastic band with its trees, the level build's hair dryer,
// mine detector and umbrella, and the sheep and ghost costumes with the costume model and the change
// puff. The breakable rock heap and the magnet's metal objects are built here too, and so are the
// followers that keep a placed item on the moving body under it and the level build's defusable mine
// with its rhythm panel.
#include "game/item_classes.h"

#include <array>
#include <memory>
#include <string>

#include "contracts/level_root.h"
#include "data/level_object_registry.h"
#include "engine/scene/class_registry.h"
#include "items/costume_change_puff.h"
#include "items/costume_item.h"
#include "items/costume_visual.h"
#include "items/dynamite_item.h"
#include "items/fan_item.h"
#include "items/flute_item.h"
#include "items/hair_dryer_item.h"
#include "items/ghost_costume_item.h"
#include "items/game_item.h"
#include "items/imported_original_item.h"
#include "items/imported_preview_item.h"
#include "items/item_catalog.h"
#include "items/lettuce_item.h"
#include "items/magnet_item.h"
#include "items/magnetic_item_target.h"
#include "items/mine_detector_item.h"
#include "items/moving_support.h"
#include "items/original_elastic_controller.h"
#include "items/original_elastic_item.h"
#include "items/original_elastic_tree.h"
#include "items/original_breakable_rocks.h"
#include "items/original_defusable_mine.h"
#include "items/original_mine_panel.h"
#include "items/original_world_note.h"
#include "items/perfume_item.h"
#include "items/rocket_item.h"
#include "items/sheep_costume_item.h"
#include "items/umbrella_item.h"
#include "player/original_placement.h"

namespace woolbane {

namespace {

// The catalogue's items made from the build's fields alone: lettuce, fan, perfume, magnet.
constexpr std::array<int, 4> CATALOG_CLASSES{LettuceItem::CLASS_ID, FanItem::CLASS_ID, PerfumeItem::CLASS_ID,
                                             MagnetItem::CLASS_ID};
// The sheep costume and the ghost costume.
constexpr std::array<int, 2> COSTUME_CLASSES{SheepCostumeItem::CLASS_ID, GhostCostumeItem::CLASS_ID};
constexpr int BREAKABLE_ROCKS_CLASS = 13;
constexpr int ELASTIC_TREE_CLASS = 45;

std::string spawn_item_id(const EntitySpawn& spawn) {
    return spawn.level.level_id() + ":" + std::to_string(spawn.entity.res);
}

// The build's fields: the item id, the fuse from the entity's props and, outside level 01, the model.
std::unique_ptr<engine::Node> make_dynamite(const EntitySpawn& spawn) {
    std::unique_ptr<GameItem> item = ItemCatalog::create_item(DynamiteItem::CLASS_ID, spawn_item_id(spawn));
    item->apply_settings(spawn.fields);
    return item;
}

// The build's fields: the item id and, for a costume lying in the world, the model it shows.
std::unique_ptr<engine::Node> make_costume(const EntitySpawn& spawn) {
    std::unique_ptr<GameItem> item = ItemCatalog::create_item(spawn.entity.class_id, spawn_item_id(spawn));
    if (auto* costume = dynamic_cast<CostumeItem*>(item.get())) costume->visual_scene = spawn.worn_scene;
    item->apply_settings(spawn.fields);
    return item;
}

// The build's fields: the item id and, for the lettuce, the plant's model.
std::unique_ptr<engine::Node> make_catalog_item(const EntitySpawn& spawn) {
    std::unique_ptr<GameItem> item = ItemCatalog::create_item(spawn.entity.class_id, spawn_item_id(spawn));
    item->apply_settings(spawn.fields);
    return item;
}

// The build's fields: the model, the level of its text bank and the list of its label.
std::unique_ptr<engine::Node> make_hair_dryer(const EntitySpawn& spawn) {
    auto item = std::make_unique<HairDryerItem>();
    item->set_item_id(spawn_item_id(spawn));
    item->apply_settings(spawn.fields);
    return item;
}

// The build's fields: the item id, the model and the level of its rules and text bank.
std::unique_ptr<engine::Node> make_flute(const EntitySpawn& spawn) {
    std::unique_ptr<GameItem> item = ItemCatalog::create_item(FluteItem::CLASS_ID, spawn_item_id(spawn));
    item->apply_settings(spawn.fields);
    return item;
}

// The build's fields: the item id, the model and the level's flight box.
std::unique_ptr<engine::Node> make_rocket(const EntitySpawn& spawn) {
    std::unique_ptr<GameItem> item = ItemCatalog::create_item(RocketItem::CLASS_ID, spawn_item_id(spawn));
    item->apply_settings(spawn.fields);
    return item;
}

// The build's fields: the model, the level of its text bank and rules, and the list of its label.
std::unique_ptr<engine::Node> make_mine_detector(const EntitySpawn& spawn) {
    auto item = std::make_unique<MineDetectorItem>();
    item->set_item_id(spawn_item_id(spawn));
    item->apply_settings(spawn.fields);
    return item;
}

// The build's fields: the model, the level of its text bank and the list of its label.
std::unique_ptr<engine::Node> make_umbrella(const EntitySpawn& spawn) {
    auto item = std::make_unique<UmbrellaItem>();
    item->set_item_id(spawn_item_id(spawn));
    item->apply_settings(spawn.fields);
    return item;
}

// The build's fields: the solid record of the heap's resource and, outside level 01, its model.
std::unique_ptr<engine::Node> make_breakable_rocks(const EntitySpawn& spawn) {
    auto rocks = std::make_unique<OriginalBreakableRocks>();
    rocks->apply_settings(spawn.fields);
    return rocks;
}

// The elastic band: the build's item id, model, level and definition.
std::unique_ptr<engine::Node> make_elastic_band(const EntitySpawn& spawn) {
    auto band = std::make_unique<OriginalElasticItem>();
    band->set_item_id(spawn_item_id(spawn));
    band->original_scene = spawn.worn_scene;
    band->apply_settings(spawn.fields);
    return band;
}

// A tree the band ties to: the build's model and its record of elastic.json.
std::unique_ptr<engine::Node> make_elastic_tree(const EntitySpawn& spawn) {
    auto tree = std::make_unique<OriginalElasticTree>();
    tree->visual_scene = spawn.worn_scene;
    tree->apply_settings(spawn.fields);
    return tree;
}

// A note of level data: its item id, the level it came from and the build's fields (text, model).
std::unique_ptr<engine::Node> make_world_note(const EntitySpawn& spawn) {
    auto note = std::make_unique<OriginalWorldNote>();
    note->set_item_id(spawn_item_id(spawn));
    note->source_level = spawn.level.level_id();
    note->visual_scene = spawn.worn_scene;
    note->apply_settings(spawn.fields);
    return note;
}

// A defusable mine: the build's record, the whole mines.json, the level's sound bank, item id and level.
std::unique_ptr<engine::Node> make_defusable_mine(const EntitySpawn& spawn) {
    auto mine = std::make_unique<OriginalDefusableMine>();
    mine->set_item_id(spawn_item_id(spawn));
    mine->apply_settings(spawn.fields);
    return mine;
}

}  // namespace

void register_item_classes(engine::ClassRegistry& registry) {
    registry.register_type<GameItem>(GameItem::TYPE_NAME);
    registry.register_type<DynamiteItem>(DynamiteItem::TYPE_NAME);
    registry.register_type<ImportedPreviewItem>(ImportedPreviewItem::TYPE_NAME);
    registry.register_type<ImportedOriginalItem>(ImportedOriginalItem::TYPE_NAME);
    registry.register_type<OriginalBreakableRocks>(OriginalBreakableRocks::TYPE_NAME);
    registry.register_type<LettuceItem>(LettuceItem::TYPE_NAME);
    registry.register_type<FanItem>(FanItem::TYPE_NAME);
    registry.register_type<PerfumeItem>(PerfumeItem::TYPE_NAME);
    registry.register_type<HairDryerItem>(HairDryerItem::TYPE_NAME);
    registry.register_type<MagnetItem>(MagnetItem::TYPE_NAME);
    registry.register_type<MagneticItemTarget>(MagneticItemTarget::TYPE_NAME);
    registry.register_type<OriginalElasticItem>(OriginalElasticItem::TYPE_NAME);
    registry.register_type<OriginalElasticTree>(OriginalElasticTree::TYPE_NAME);
    registry.register_type<OriginalElasticController>(OriginalElasticController::TYPE_NAME);
    registry.register_type<SheepCostumeItem>(SheepCostumeItem::TYPE_NAME);
    registry.register_type<GhostCostumeItem>(GhostCostumeItem::TYPE_NAME);
    registry.register_type<CostumeVisual>(CostumeVisual::TYPE_NAME);
    registry.register_type<CostumeChangePuff>(CostumeChangePuff::TYPE_NAME);
    for (int class_id : COSTUME_CLASSES) LevelObjectRegistry::register_entity(class_id, &make_costume);
    LevelObjectRegistry::register_entity(DynamiteItem::CLASS_ID, &make_dynamite);
    for (int class_id : CATALOG_CLASSES) LevelObjectRegistry::register_entity(class_id, &make_catalog_item);
    LevelObjectRegistry::register_entity(HairDryerItem::CLASS_ID, &make_hair_dryer);
    LevelObjectRegistry::register_entity(BREAKABLE_ROCKS_CLASS, &make_breakable_rocks);
    LevelObjectRegistry::register_entity(OriginalElasticItem::CLASS_ID, &make_elastic_band);
    LevelObjectRegistry::register_entity(ELASTIC_TREE_CLASS, &make_elastic_tree);
    registry.register_type<OriginalWorldNote>(OriginalWorldNote::TYPE_NAME);
    registry.register_type<FluteItem>(FluteItem::TYPE_NAME);
    registry.register_type<UmbrellaItem>(UmbrellaItem::TYPE_NAME);
    LevelObjectRegistry::register_entity(FluteItem::CLASS_ID, &make_flute);
    registry.register_type<RocketItem>(RocketItem::TYPE_NAME);
    LevelObjectRegistry::register_entity(RocketItem::CLASS_ID, &make_rocket);
    LevelObjectRegistry::register_entity(UmbrellaItem::CLASS_ID, &make_umbrella);
    registry.register_type<MineDetectorItem>(MineDetectorItem::TYPE_NAME);
    LevelObjectRegistry::register_entity(MineDetectorItem::CLASS_ID, &make_mine_detector);
    LevelObjectRegistry::register_entity(OriginalWorldNote::CLASS_ID, &make_world_note);
    registry.register_type<OriginalDefusableMine>(OriginalDefusableMine::TYPE_NAME);
    registry.register_type<OriginalMinePanel>(OriginalMinePanel::TYPE_NAME);
    LevelObjectRegistry::register_entity(OriginalDefusableMine::CLASS_ID, &make_defusable_mine);
    // A placed item rides the moving body it was set on.
    OriginalPlacement::follower_factory() = [](engine::Node& support) -> std::unique_ptr<engine::Node> {
        auto follower = std::make_unique<MovingSupport>();
        follower->support = &support;
        return follower;
    };
}

}  // namespace woolbane
