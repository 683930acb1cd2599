// CreatureRecords: zone lists and the creatures' seeds.
#include "actors/creature_records.h"

#include <string>

#include <nlohmann/json.hpp>

#include "actors/resource_seed.h"
#include "models/original_cinematic_actor.h"
#include "engine/core/rng.h"
#include "engine/io/field_reader.h"
#include "engine/scene/node.h"
#include "data/game_space.h"

namespace woolbane {

// The result is always an array, so an empty one can mean an absent list, an empty list or a
// rejected one; only the reader's state tells a rejection apart.
nlohmann::json CreatureRecords::zone_list(engine::FieldReader& reader, std::string_view key, bool required) {
    const nlohmann::json* list = required ? reader.get_array(key) : reader.opt_array(key);
    if (!list) return nlohmann::json::array();
    for (size_t i = 0; i < list->size(); ++i) {
        if (GameSpace::original_box((*list)[i])) continue;
        reader.fail(std::string(key) + "[" + std::to_string(i) + "]", "must be a box {min, max}");
        // One bad element discards the boxes before it too, and the scan stops there, so the
        // reader is given only the first bad index.
        return nlohmann::json::array();
    }
    return *list;
}

void CreatureRecords::seed(engine::Node& creature, int64_t resource_id, engine::Rng& rng) {
    // The tag goes on first because the seed is worked out from the creature itself, not from
    // `resource_id`.
    creature.set_meta("original_resource", resource_id);
    rng.set_seed(ResourceSeed::of(creature));
}

void CreatureRecords::pose_by_hand(OriginalCinematicActor& model) {
    model.idle_clip.clear();
    model.set_process(false);
}

OriginalCinematicActor* CreatureRecords::attach_posed_model(engine::Node& owner, const std::string& worn_scene) {
    std::unique_ptr<engine::Node> made = OriginalCinematicActor::instantiate_model(worn_scene);
    auto* model = dynamic_cast<OriginalCinematicActor*>(made.get());
    if (model) pose_by_hand(*model);
    // Ownership passes to `owner` here; the returned pointer only borrows the model and must not
    // outlive that node.
    owner.add_child(std::move(made));
    return model;
}

}  // namespace woolbane
