// Registration of the level collision and sky objects.
#include "game/level_collision_classes.h"

#include "engine/scene/class_registry.h"
#include "levels/ice_access.h"
#include "levels/imported_level.h"
#include "data/level_object_registry.h"
#include "data/level_terrain.h"
#include "levels/local_walking_collision.h"
#include "levels/original_player_boundaries.h"
#include "levels/original_sky.h"
#include "data/original_solid_builder.h"
#include "levels/start_passage_boundary.h"

namespace woolbane {

// Gives LevelObjectRegistry the factories for the sky and the solid collisions plus one installer,
// and gives the scene class registry four node types by name. The callbacks capture nothing and
// take what they need from the level root passed to them, so one registration can serve different
// levels.
void register_level_collision_objects() {
    using R = LevelObjectRegistry;
    R::register_object(R::SKY, [](LevelRoot& level) -> std::unique_ptr<engine::Node> {
        auto sky = std::make_unique<OriginalSky>();
        sky->mesh_path = level.asset_path("sky");
        return sky;
    });
    R::register_object(R::OBJECT_COLLISIONS, [](LevelRoot& root) -> std::unique_ptr<engine::Node> {
        auto* level = dynamic_cast<ImportedLevel*>(&root);
        // The solid records are read through ImportedLevel, so another kind of root yields a null
        // node instead of an empty collision object.
        if (!level) return nullptr;
        return OriginalSolidBuilder::make(level->solid_records, level->runtime_solid_classes,
                                          level->data_path("solid_boxes.json"));
    });
    R::register_installer(LEVEL_COLLISION_INSTALLER, [](LevelRoot& root, const std::string&) {
        auto* level = dynamic_cast<ImportedLevel*>(&root);
        if (!level) return;
        // The terrain load comes first, so it has already been attempted when the boundaries are
        // installed.
        LevelTerrain::ensure_loaded(*level);
        OriginalPlayerBoundaries::install(*level);
    });
}

void register_level_collision_classes(engine::ClassRegistry& registry) {
    registry.register_type<OriginalSky>("OriginalSky");
    registry.register_type<LocalWalkingCollision>("LocalWalkingCollision");
    registry.register_type<IceAccess>("IceAccess");
    registry.register_type<StartPassageBoundary>("StartPassageBoundary");
    register_level_collision_objects();
}

}  // namespace woolbane
