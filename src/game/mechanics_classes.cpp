// Registration of the level mechanics: the level environment, the mailboxes of both level builds, the climb file's zones (both level
// builds run the installer), a cover rock for every entity of class 35, the props and foliage:
// rope bridge halves (6), telescopes (28), secret clocks (38), leaf heaps (54) and ambient leaves (191),
// a pushable rock for every entity of class 16, a snowball for every entity of class 75 and a bush
// for every entity of class 48.
// Pressure buttons (24), the falling gates they open (26) and the wooden lifts they raise (36), from
// the level's switch records, and the mobile platforms they drive along their paths (118).
// Weighted platforms (40) and the stones a button drops (52), from the same records.
// The snow hazards: sliding ice (79), breakable ground (76 thin ice, 77 crust), buried minefields
// (88), the ice thaw the level-06 presenter makes, and the fall zones of fall_zones.json.
// The small rocks (65) and the catapults (56) of catapults.json.
// Rafts (53) and the frozen river with its crane.
#include "game/mechanics_classes.h"

#include "data/level_object_registry.h"
#include "engine/scene/class_registry.h"
#include "levels/imported_level.h"
#include "mechanics/original_bridge.h"
#include "mechanics/original_bush.h"
#include "mechanics/original_falling_gate.h"
#include "mechanics/original_pressure_button.h"
#include "mechanics/original_leaf_zone.h"
#include "mechanics/original_mobile_platform.h"
#include "mechanics/original_level_environment.h"
#include "mechanics/original_telescope.h"
#include "mechanics/original_wooden_lift.h"
#include "mechanics/original_triggered_stone.h"
#include "mechanics/original_weighted_platform.h"
#include "mechanics/original_time_keeper.h"
#include "mechanics/original_climb_zone.h"
#include "mechanics/original_pushable_rock.h"
#include "mechanics/original_rock.h"
#include "mechanics/original_seesaw.h"
#include "mechanics/original_snowball.h"
#include "mechanics/original_hidden_rock.h"
#include "mechanics/original_geyser_network.h"
#include "mechanics/original_mailbox.h"
#include "mechanics/original_delivery_box.h"
#include "mechanics/original_sliding_ice.h"
#include "mechanics/original_breakable_ground.h"
#include "mechanics/original_buried_mines.h"
#include "mechanics/original_ice_thaw.h"
#include "mechanics/original_fall_zone.h"
#include "mechanics/original_small_rock.h"
#include "mechanics/original_catapult.h"
#include "mechanics/original_catapult_gauge.h"
#include "mechanics/original_raft.h"
#include "mechanics/original_frozen_river.h"
#include "contracts/level_root.h"

namespace woolbane {

namespace {
constexpr int COVER_ROCK_CLASS = 35;
constexpr int BRIDGE_CLASS = 6;
constexpr int TELESCOPE_CLASS = 28;
constexpr int TIME_KEEPER_CLASS = 38;
constexpr int PRESSURE_BUTTON_CLASS = 24;
constexpr int FALLING_GATE_CLASS = 26;
constexpr int WOODEN_LIFT_CLASS = 36;
constexpr int MOBILE_PLATFORM_CLASS = 118;
constexpr int WEIGHTED_PLATFORM_CLASS = 40;
constexpr int TRIGGERED_STONE_CLASS = 52;
constexpr int SMALL_ROCK_CLASS = 65;
constexpr int CATAPULT_CLASS = 56;

// An object of type T handed the build's fields.
template <typename T>
std::unique_ptr<engine::Node> with_fields(const EntitySpawn& spawn) {
    auto made = std::make_unique<T>();
    made->apply_settings(spawn.fields);
    return made;
}

constexpr int PUSHABLE_ROCK_CLASS = 16;
constexpr int SNOWBALL_CLASS = 75;

// A rock of either kind made with the fields the build hands it.
template <typename Rock>
std::unique_ptr<engine::Node> make_rock(const EntitySpawn& spawn) {
    auto rock = std::make_unique<Rock>();
    nlohmann::json fields = spawn.fields;
    if (!fields.contains("visual_scene")) fields["visual_scene"] = spawn.worn_scene;
    rock->apply_settings(fields);
    return rock;
}

// A mailbox of either level build, handed its records, the sound table and its items; warnings name
// the data file its record comes from (mechanics.json in level 01, runtime.json otherwise).
std::unique_ptr<engine::Node> make_mailbox(LevelRoot& level, const MailboxSetup& setup) {
    auto mailbox = std::make_unique<OriginalMailbox>();
    mailbox->definition = setup.definition;
    mailbox->box_definition = setup.box_definition;
    if (const auto* built = dynamic_cast<const ImportedLevel*>(&level)) {
        const auto own = built->mechanics.find("mailbox");
        const bool from_mechanics = own != built->mechanics.end() && &*own == &setup.definition;
        mailbox->source = built->data_path(from_mechanics ? "mechanics.json" : "runtime.json");
    }
    mailbox->sounds = PropSoundTable::parse(setup.sounds, mailbox->source);
    for (engine::Node* item : setup.items) mailbox->items.emplace_back(item);
    return mailbox;
}

// The telescope's record names its model folder; the entity's own folder stands in when it does not.
std::unique_ptr<engine::Node> make_telescope(const EntitySpawn& spawn) {
    auto telescope = std::make_unique<OriginalTelescope>();
    telescope->apply_settings(spawn.fields);
    if (!telescope->definition.contains("directory")) telescope->definition["directory"] = spawn.model.directory;
    return telescope;
}
// A leaf zone's kind comes from its record, else from its entity's class.
std::unique_ptr<engine::Node> make_leaf_zone(const EntitySpawn& spawn) {
    auto zone = std::make_unique<OriginalLeafZone>();
    zone->apply_settings(spawn.fields);
    if (!zone->definition.contains("class_id")) zone->definition["class_id"] = spawn.entity.class_id;
    return zone;
}
constexpr int SLIDING_ICE_CLASS = 79;
constexpr int THIN_ICE_CLASS = 76;
constexpr int CRUST_CLASS = 77;
constexpr int BURIED_MINES_CLASS = 88;
constexpr int RAFT_CLASS = 53;

// Breakable ground knows its kind from its record, else from its entity's class.
std::unique_ptr<engine::Node> make_breakable_ground(const EntitySpawn& spawn) {
    auto ground = std::make_unique<OriginalBreakableGround>();
    nlohmann::json fields = spawn.fields;
    if (fields.contains("definition") && fields["definition"].is_object() && !fields["definition"].contains("class_id"))
        fields["definition"]["class_id"] = spawn.entity.class_id;
    ground->apply_settings(fields);
    return ground;
}
}  // namespace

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
    // The geyser network reads its level's geysers.json and finds the geysers' model actors by name.
    registry.register_type<OriginalGeyserNetwork>(OriginalGeyserNetwork::TYPE_NAME);
    LevelObjectRegistry::register_object(LevelObjectRegistry::GEYSER_NETWORK,
                                         [](LevelRoot&) { return std::make_unique<OriginalGeyserNetwork>(); });
    registry.register_type<OriginalClimbZone>(OriginalClimbZone::TYPE_NAME);
    // Mailboxes and the delivery boxes they drop.
    registry.register_type<OriginalMailbox>(OriginalMailbox::TYPE_NAME);
    registry.register_type<OriginalDeliveryBox>(OriginalDeliveryBox::TYPE_NAME);
    LevelObjectRegistry::set_mailbox_factory(&make_mailbox);
    registry.register_type<OriginalHiddenRock>(OriginalHiddenRock::TYPE_NAME);
    LevelObjectRegistry::register_installer(LevelObjectRegistry::CLIMB_ZONES, &OriginalClimbZone::install);
    registry.register_type<OriginalBridge>(OriginalBridge::TYPE_NAME);
    registry.register_type<OriginalTelescope>(OriginalTelescope::TYPE_NAME);
    registry.register_type<OriginalTimeKeeper>(OriginalTimeKeeper::TYPE_NAME);
    registry.register_type<OriginalLeafZone>(OriginalLeafZone::TYPE_NAME);
    LevelObjectRegistry::register_entity(BRIDGE_CLASS, &with_fields<OriginalBridge>);
    LevelObjectRegistry::register_entity(TELESCOPE_CLASS, &make_telescope);
    LevelObjectRegistry::register_entity(TIME_KEEPER_CLASS, &with_fields<OriginalTimeKeeper>);
    LevelObjectRegistry::register_entity(OriginalLeafZone::HEAP_CLASS, &make_leaf_zone);
    LevelObjectRegistry::register_entity(OriginalLeafZone::AMBIENT_CLASS, &make_leaf_zone);
    LevelObjectRegistry::register_entity(COVER_ROCK_CLASS, [](const EntitySpawn& spawn) {
        auto rock = std::make_unique<OriginalHiddenRock>();
        nlohmann::json fields = spawn.fields;
        if (!fields.contains("visual_scene")) fields["visual_scene"] = spawn.worn_scene;
        rock->apply_settings(fields);
        return rock;
    });
    // Seesaw boards and rocks: boards are built by the level environment, puzzle rocks by the tutorial.
    registry.register_type<OriginalSeesaw>(OriginalSeesaw::TYPE_NAME);
    registry.register_type<OriginalRock>(OriginalRock::TYPE_NAME);
    registry.register_type<OriginalPushableRock>(OriginalPushableRock::TYPE_NAME);
    registry.register_type<OriginalSnowball>(OriginalSnowball::TYPE_NAME);
    LevelObjectRegistry::register_entity(PUSHABLE_ROCK_CLASS, &make_rock<OriginalPushableRock>);
    LevelObjectRegistry::register_entity(SNOWBALL_CLASS, &make_rock<OriginalSnowball>);
    // The bush of class 48 with the build's fields (the defaults in both level builds).
    registry.register_type<OriginalBush>(OriginalBush::TYPE_NAME);
    LevelObjectRegistry::register_entity(OriginalBush::CLASS_ID, [](const EntitySpawn& spawn) {
        auto bush = std::make_unique<OriginalBush>();
        bush->apply_settings(spawn.fields);
        return bush;
    });
    registry.register_type<OriginalPressureButton>(OriginalPressureButton::TYPE_NAME);
    registry.register_type<OriginalFallingGate>(OriginalFallingGate::TYPE_NAME);
    LevelObjectRegistry::register_entity(PRESSURE_BUTTON_CLASS, &with_fields<OriginalPressureButton>);
    LevelObjectRegistry::register_entity(FALLING_GATE_CLASS, &with_fields<OriginalFallingGate>);
    registry.register_type<OriginalWoodenLift>(OriginalWoodenLift::TYPE_NAME);
    LevelObjectRegistry::register_entity(WOODEN_LIFT_CLASS, &with_fields<OriginalWoodenLift>);
    registry.register_type<OriginalMobilePlatform>(OriginalMobilePlatform::TYPE_NAME);
    LevelObjectRegistry::register_entity(MOBILE_PLATFORM_CLASS, &with_fields<OriginalMobilePlatform>);
    registry.register_type<OriginalWeightedPlatform>(OriginalWeightedPlatform::TYPE_NAME);
    LevelObjectRegistry::register_entity(WEIGHTED_PLATFORM_CLASS, &with_fields<OriginalWeightedPlatform>);
    registry.register_type<OriginalTriggeredStone>(OriginalTriggeredStone::TYPE_NAME);
    LevelObjectRegistry::register_entity(TRIGGERED_STONE_CLASS, &with_fields<OriginalTriggeredStone>);
    registry.register_type<OriginalSlidingIce>(OriginalSlidingIce::TYPE_NAME);
    registry.register_type<OriginalBreakableGround>(OriginalBreakableGround::TYPE_NAME);
    registry.register_type<OriginalBuriedMines>(OriginalBuriedMines::TYPE_NAME);
    registry.register_type<OriginalIceThaw>(OriginalIceThaw::TYPE_NAME);
    registry.register_type<OriginalFallZone>(OriginalFallZone::TYPE_NAME);
    LevelObjectRegistry::register_entity(SLIDING_ICE_CLASS, &with_fields<OriginalSlidingIce>);
    LevelObjectRegistry::register_entity(THIN_ICE_CLASS, &make_breakable_ground);
    LevelObjectRegistry::register_entity(CRUST_CLASS, &make_breakable_ground);
    LevelObjectRegistry::register_entity(BURIED_MINES_CLASS, &with_fields<OriginalBuriedMines>);
    // The catapult's ammunition (65), from catapults.json.
    registry.register_type<OriginalSmallRock>(OriginalSmallRock::TYPE_NAME);
    LevelObjectRegistry::register_entity(SMALL_ROCK_CLASS, &with_fields<OriginalSmallRock>);
    // The catapult (56) a button fires, with its power gauge.
    registry.register_type<OriginalCatapult>(OriginalCatapult::TYPE_NAME);
    registry.register_type<OriginalCatapultGauge>(OriginalCatapultGauge::TYPE_NAME);
    LevelObjectRegistry::register_entity(CATAPULT_CLASS, &with_fields<OriginalCatapult>);
    // Rafts (53) from rafts.json.
    registry.register_type<OriginalRaft>(OriginalRaft::TYPE_NAME);
    LevelObjectRegistry::register_entity(RAFT_CLASS, &with_fields<OriginalRaft>);
    // The frozen river of frozen_river.json.
    registry.register_type<OriginalFrozenRiver>(OriginalFrozenRiver::TYPE_NAME);
    LevelObjectRegistry::register_object(LevelObjectRegistry::FROZEN_RIVER, [](LevelRoot&) { return std::make_unique<OriginalFrozenRiver>(); });
    // A fall zone watches the level's wolf.
    LevelObjectRegistry::register_record_object(LevelObjectRegistry::FALL_ZONE, [](LevelRoot& level, const nlohmann::json& record) {
        auto zone = std::make_unique<OriginalFallZone>();
        zone->apply_settings(record);
        zone->player = engine::WeakRef<engine::Node>(level.player_node());
        return zone;
    });
}

}  // namespace woolbane
