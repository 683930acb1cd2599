/*
 * Turns the shared parts of a mechanism's record into scene content: a child model, collision
 * shapes, and the first box for callers that need its bounds. Each function checks the record's
 * form itself, so incomplete records add nothing and raise no warning here. No state is kept
 * between calls.
 */
#include "mechanics/record_parts.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/json_access.h"
#include "engine/physics/collision_object.h"
#include "engine/physics/shape.h"
#include "models/original_cinematic_actor.h"

namespace woolbane {

engine::Node* RecordParts::add_model(engine::Node& owner, const nlohmann::json& definition) {
    const auto it = definition.is_object() ? definition.find("directory") : definition.end();
    if (!definition.is_object() || it == definition.end() || !it->is_string()) return nullptr;
    const std::string directory = it->get<std::string>();
    if (directory.empty()) return nullptr;
    return owner.add_child(OriginalCinematicActor::instantiate_model(directory + "/worn"));
}

void RecordParts::add_boxes(engine::CollisionObject& body, const nlohmann::json& definition, int64_t skipped_flags) {
    if (!definition.is_object() || !definition.contains("boxes") || !definition["boxes"].is_array()) return;
    for (const nlohmann::json& raw : definition["boxes"]) {
        const auto box = GameSpace::original_box(raw);
        // Unreadable and flat boxes are passed over one by one, so the others still become shapes.
        if (!box || !box->has_volume()) continue;
        const auto flags = raw.is_object() && raw.contains("flags") ? engine::JsonAccess::as_int(raw["flags"]) : std::nullopt;
        // Flags 6 with a skipped mask of 2 share a bit, so that box is left out. A mask of 0
        // leaves out none, and a box without flags is kept.
        if (flags && (*flags & skipped_flags)) continue;
        // The shape takes half extents and is placed by its centre: a box from 1 to 3 on an axis
        // has half extent 1 and centre 2.
        body.add_shape(engine::Shape::box(box->size() * 0.5f),
                       engine::Transform(engine::Basis(1.0f), (box->lower + box->upper) * 0.5f));
    }
}

std::optional<GameSpace::WorldBox> RecordParts::first_box(const nlohmann::json& definition) {
    if (!definition.is_object() || !definition.contains("boxes") || !definition["boxes"].is_array()) return std::nullopt;
    // Volume is not checked here, so the result may be a box that add_boxes leaves out.
    for (const nlohmann::json& raw : definition["boxes"])
        if (const auto box = GameSpace::original_box(raw)) return box;
    return std::nullopt;
}

}  // namespace woolbane
