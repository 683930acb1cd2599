// Registration of the creatures: the guard is made for every entity of class 1, a sheep for every
// entity of class 11, the bull for every entity of class 43, and every level gets its flock; the
// ambient life comes from the early polish's records and the butterflies file.
#include "game/actor_classes.h"

#include <nlohmann/json.hpp>

#include "actors/original_ambient_bird.h"
#include "actors/original_ambient_sound.h"
#include "actors/original_bull.h"
#include "actors/original_shark.h"
#include "actors/original_butterfly.h"
#include "actors/original_cactus.h"
#include "actors/original_dulo.h"
#include "actors/original_flock.h"
#include "actors/original_grounded_actor.h"
#include "actors/original_sheep.h"
#include "engine/scene/class_registry.h"
#include "levels/imported_level.h"
#include "data/level_object_registry.h"
#include "levels/original_early_polish.h"

namespace woolbane {

namespace {

using R = LevelObjectRegistry;

// A record of early_polish.json, named for the warnings.
std::string polish_source(const LevelRoot& level, const char* list, const nlohmann::json& record) {
    const nlohmann::json* res = record.is_object() && record.contains("res") ? &record["res"] : nullptr;
    return level.data_path(OriginalEarlyPolish::FILE_NAME) + ": " + list + " res " + (res ? res->dump() : "?");
}

void register_ambient_life() {
    R::register_record_object(R::AMBIENT_BIRD, [](LevelRoot& level, const nlohmann::json& record) {
        auto bird = OriginalAmbientBird::create(record, polish_source(level, "birds", record));
        if (bird) bird->set_player(level.player_node());
        return std::unique_ptr<engine::Node>(std::move(bird));
    });
    R::register_record_object(R::AMBIENT_SOUND, [](LevelRoot& level, const nlohmann::json& record) {
        return std::unique_ptr<engine::Node>(OriginalAmbientSound::create(record, polish_source(level, "ambient", record)));
    });
    R::register_record_object(OriginalEarlyPolish::CACTUS, [](LevelRoot&, const nlohmann::json&) {
        return std::unique_ptr<engine::Node>(std::make_unique<OriginalCactus>());
    });
    R::register_installer(R::BUTTERFLIES, &OriginalButterfly::install);
}

}  // namespace

void register_actor_classes(engine::ClassRegistry& registry) {
    registry.register_type<OriginalDulo>(OriginalDulo::TYPE_NAME);
    registry.register_type<OriginalBull>(OriginalBull::TYPE_NAME);
    registry.register_type<OriginalAmbientBird>(OriginalAmbientBird::TYPE_NAME);
    registry.register_type<OriginalButterfly>(OriginalButterfly::TYPE_NAME);
    registry.register_type<OriginalAmbientSound>(OriginalAmbientSound::TYPE_NAME);
    registry.register_type<OriginalCactus>(OriginalCactus::TYPE_NAME);
    LevelObjectRegistry::register_entity(ImportedLevel::DULO_CLASS, [](const EntitySpawn& spawn) {
        auto guard = std::make_unique<OriginalDulo>();
        guard->apply_settings(spawn.fields);
        return guard;
    });
    // The flock and its sheep.
    registry.register_type<OriginalSheep>(OriginalSheep::TYPE_NAME);
    LevelObjectRegistry::register_entity(ImportedLevel::SHEEP_CLASS, [](const EntitySpawn& spawn) {
        auto sheep = std::make_unique<OriginalSheep>();
        sheep->apply_settings(spawn.fields);
        return sheep;
    });
    LevelObjectRegistry::register_object(LevelObjectRegistry::FLOCK, [](LevelRoot&) {
        return std::make_unique<OriginalFlock>();
    });
    // A bull whose record is unusable shows its entity's own model, standing still.
    LevelObjectRegistry::register_entity(OriginalBull::CLASS_ID, [](const EntitySpawn& spawn) {
        auto bull = std::make_unique<OriginalBull>();
        bull->visual_scene = spawn.worn_scene;
        bull->apply_settings(spawn.fields);
        return bull;
    });
    registry.register_type<OriginalShark>(OriginalShark::TYPE_NAME);
    LevelObjectRegistry::register_entity(OriginalShark::CLASS_ID, [](const EntitySpawn& spawn) {
        auto shark = std::make_unique<OriginalShark>();
        shark->apply_settings(spawn.fields);
        return shark;
    });
    register_ambient_life();
}

}  // namespace woolbane
