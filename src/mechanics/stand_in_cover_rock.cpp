// The stand-in cover rock: its box, its collision and its answers to the wolf's rock cover.
#include "mechanics/stand_in_cover_rock.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "contracts/wolf_body.h"
#include "data/game_space.h"
#include "data/level_object_registry.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/physics/character_body.h"
#include "engine/physics/shape.h"

namespace woolbane {

using nlohmann::json;

// Answers cover queries from one axis-aligned box held relative to the rock's origin.
// apply_settings reads the box and the model name, and on_enter_tree turns them into a collision
// shape and a child node. The queries then add only the node's global position to the box, so a
// rotation or scale of the node does not enter their results.
StandInCoverRock::StandInCoverRock() : engine::StaticBody("HiddenRock") {}

void StandInCoverRock::apply_settings(const json& settings) {
    engine::StaticBody::apply_settings(settings);
    if (!settings.is_object()) return;
    if (settings.contains("visual_scene"))
        if (auto scene = engine::JsonAccess::as_string(settings["visual_scene"])) visual_scene_ = *scene;
    if (!settings.contains("definition")) return;
    const json& record = settings["definition"];
    // Cleared before parsing, so a bad new definition leaves the rock without a box instead of
    // keeping the previous one. Settings without a definition have already returned and change
    // nothing here.
    has_box_ = false;
    if (record.is_object() && record.contains("res"))
        if (auto res = engine::JsonAccess::as_int(record["res"], -1, 0x7fffffff)) resource_ = int(*res);
    const json* boxes = record.is_object() && record.contains("boxes") ? &record["boxes"] : nullptr;
    const std::optional<GameSpace::WorldBox> box =
        boxes && boxes->is_array() && !boxes->empty() ? GameSpace::original_box((*boxes)[0]) : std::nullopt;
    if (!box || !box->has_volume()) {
        engine::Log::warning("Cover rock " + std::to_string(resource_) + ": bad field definition.boxes[0]; it hides nobody");
        return;
    }
    bounds_ = engine::Aabb::from_corners(box->lower, box->upper);
    has_box_ = true;
}

void StandInCoverRock::on_enter_tree() {
    engine::StaticBody::on_enter_tree();
    add_to_group(GROUP);
    set_meta("original_class", CLASS_NAME);
    set_meta("original_resource", resource_);
    // Entering the tree again must not add a second shape and model, so settings have to be
    // applied before the first entry to reach them.
    if (built_) return;
    built_ = true;
    set_collision_layer(COLLISION_LAYERS);
    if (has_box_) {
        set_meta("original_solid_top", bounds_.end().y);
        add_shape(engine::Shape::box(bounds_.size * 0.5f), engine::Transform(engine::Basis(1.0f), bounds_.center()));
    }
    if (!visual_scene_.empty())
        if (auto visual = LevelObjectRegistry::make_model_actor(visual_scene_)) add_child(std::move(visual));
}

float StandInCoverRock::edge_gap(const engine::Vec3& wolf_position, float radius) const {
    const engine::Vec3 p = wolf_position - global_position();
    const engine::Vec3 lo = bounds_.position, hi = bounds_.end();
    // The larger signed distance is positive only outside the box, and the clamp makes an overlap
    // count as 0. With a box from -1 to 1, p.x = 2 and radius 0.4, dx = max(-3, 1) - 0.4 = 0.6.
    const float dx = std::max(std::max(lo.x - p.x, p.x - hi.x) - radius, 0.0f);
    const float dz = std::max(std::max(lo.z - p.z, p.z - hi.z) - radius, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}

bool StandInCoverRock::accepts(const WolfBody& wolf, float gap) const {
    if (!has_box_ || !is_visible_in_tree()) return false;
    const engine::CharacterBody& body = wolf.body();
    const float h = body.global_position().y - global_position().y;
    // Heights are relative to the rock's origin: a box from 0 to 1 accepts h from -0.2 up to, but
    // not including, 0.85.
    if (h < bounds_.position.y - BELOW_BOTTOM || h >= bounds_.end().y - BELOW_TOP) return false;
    return edge_gap(body.global_position(), body.capsule_radius()) <= gap + GAP_SLACK;
}

engine::Vec3 StandInCoverRock::side_normal(const engine::Vec3& point) const {
    const engine::Vec3 d = point - global_position();
    // The two signs pick one of four quadrants: d = (2, 0, 1) gives 3 and 1, both positive, hence
    // +X. Zero counts as not positive, so the origin itself yields -X.
    const bool a = d.x + d.z > 0.0f, b = d.x - d.z > 0.0f;
    if (a && b) return {1.0f, 0.0f, 0.0f};
    if (a) return {0.0f, 0.0f, 1.0f};
    if (b) return {0.0f, 0.0f, -1.0f};
    return {-1.0f, 0.0f, 0.0f};
}

engine::Vec3 StandInCoverRock::cover_anchor(const WolfBody& wolf, const engine::Vec3& normal) const {
    const engine::CharacterBody& body = wolf.body();
    const float clearance = body.capsule_radius() + body.safe_margin + ANCHOR_CLEARANCE;
    engine::Vec3 p = bounds_.center();
    // Only the chosen axis moves out to the face; the other keeps the box's centre, which puts the
    // anchor at the middle of the side.
    if (std::fabs(normal.x) > 0.5f) p.x = normal.x > 0.0f ? bounds_.end().x + clearance : bounds_.position.x - clearance;
    else p.z = normal.z > 0.0f ? bounds_.end().z + clearance : bounds_.position.z - clearance;
    engine::Vec3 anchor = global_position() + p;
    anchor.y = body.global_position().y;
    return anchor;
}

std::optional<engine::Vec3> StandInCoverRock::visual_face_point(const engine::Vec3& normal, float height) const {
    if (!has_box_) return std::nullopt;
    const engine::Vec3 centre = global_position() + bounds_.center();
    if (height < global_position().y + bounds_.position.y || height > global_position().y + bounds_.end().y)
        return std::nullopt;
    const engine::Vec3 half = bounds_.size * 0.5f;
    // Half the box's extent along the normal: half = (2, 1, 3) with a +Z normal reaches 3 from the
    // centre.
    const float reach = std::fabs(normal.x) * half.x + std::fabs(normal.z) * half.z;
    return engine::Vec3(centre.x, height, centre.z) + normal * reach;
}

bool StandInCoverRock::hides_from(const WolfBody& wolf, const engine::Vec3& eye, const engine::Vec3& normal) const {
    const engine::Vec3 n = glm::dot(normal, normal) > 0.0f ? normal : side_normal(wolf.body().global_position());
    // The dividing plane passes through the rock's origin, not its face, and an eye exactly on it
    // is not hidden from.
    return glm::dot(eye - global_position(), n) < 0.0f;
}

}  // namespace woolbane
