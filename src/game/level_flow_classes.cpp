// The checkpoints take the level's checked checkpoint records; each goal its record and the level id.
#include "game/level_flow_classes.h"

#include <memory>

#include "engine/scene/class_registry.h"
#include "flow/entry_controller.h"
#include "levels/imported_level.h"
#include "data/level_object_registry.h"
#include "flow/original_checkpoint_manager.h"
#include "flow/imported_checkpoint_save.h"
#include "flow/original_level_goal.h"

namespace woolbane {

// Connects level flow to the two registries: EntryController is registered as a node type by name,
// while the checkpoint manager, the checkpoint save and the goals are made by callbacks. The goal
// factory also takes a record, so each call builds a goal from the record it is given.
void register_level_flow_objects() {
    using R = LevelObjectRegistry;
    R::register_object(R::CHECKPOINTS, [](LevelRoot& root) -> std::unique_ptr<engine::Node> {
        auto* level = dynamic_cast<ImportedLevel*>(&root);
        auto manager = std::make_unique<OriginalCheckpointManager>();
        // A root of another kind still gets a manager, with its entries left as constructed.
        if (level) manager->entries = OriginalCheckpointManager::entries_from(level->checkpoint_entries);
        return manager;
    });
    R::register_object(R::CHECKPOINT_SAVE, [](LevelRoot&) -> std::unique_ptr<engine::Node> {
        return std::make_unique<ImportedCheckpointSave>();
    });
    R::register_record_object(R::GOAL, [](LevelRoot& level, const nlohmann::json& record) -> std::unique_ptr<engine::Node> {
        auto goal = std::make_unique<OriginalLevelGoal>();
        goal->definition = record;
        // An empty level id is not passed on, so the goal then keeps the value it was constructed
        // with.
        if (!level.level_id().empty()) goal->level_id = level.level_id();
        return goal;
    });
}

void register_level_flow_classes(engine::ClassRegistry& registry) {
    registry.register_type<EntryController>(EntryController::TYPE_NAME);
    register_level_flow_objects();
}

}  // namespace woolbane
