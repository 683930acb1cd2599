// The cover rock: its box, its collision, its place on the ground and its answers to the wolf's
// rock cover.
#include "mechanics/original_hidden_rock.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "contracts/wolf_body.h"
#include "data/game_space.h"
#include "data/level_object_registry.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/physics/character_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape.h"
#include "engine/scene/scene_tree.h"
#include "models/model_rig.h"

namespace woolbane {

using nlohmann::json;

OriginalHiddenRock::OriginalHiddenRock() : engine::StaticBody("HiddenRock") {}

// Settings must arrive before the rock enters the tree: on_enter_tree builds the shape and the
// model only once, so a definition applied later changes the box used by the cover queries but not
// the collision.
void OriginalHiddenRock::apply_settings(const json& settings) {
    engine::StaticBody::apply_settings(settings);
    if (!settings.is_object()) return;
    if (settings.contains("visual_scene"))
        if (auto scene = engine::JsonAccess::as_string(settings["visual_scene"])) visual_scene_ = *scene;
    if (!settings.contains("definition")) return;
    const json& record = settings["definition"];
    // Cleared first, so a new definition without a usable first box does not leave the rock
    // answering with the previous one.
    has_box_ = false;
    // Only chooses the wording of the warning on entering: a missing record or a bad box.
    has_record_ = record.is_object() && !record.empty();
    if (record.is_object() && record.contains("res"))
        if (auto res = engine::JsonAccess::as_int(record["res"], -1, 0x7fffffff)) resource_ = int(*res);
    const json* boxes = record.is_object() && record.contains("boxes") ? &record["boxes"] : nullptr;
    const std::optional<GameSpace::WorldBox> box =
        boxes && boxes->is_array() && !boxes->empty() ? GameSpace::original_box((*boxes)[0]) : std::nullopt;
    if (!box || !box->has_volume()) return;
    bounds_ = engine::Aabb::from_corners(box->lower, box->upper);
    has_box_ = true;
}

void OriginalHiddenRock::on_enter_tree() {
    engine::StaticBody::on_enter_tree();
    add_to_group(GROUP);
    set_meta("original_class", CLASS_NAME);
    set_meta("original_resource", resource_);
    // Entering the tree again must not add a second shape, a second model or a second settling.
    if (built_) return;
    built_ = true;
    set_collision_layer(COLLISION_LAYERS);
    if (has_box_) {
        set_meta("original_solid_top", bounds_.end().y);
        // The box need not be centred on the rock's origin, so the shape is shifted to its centre:
        // corners (-1, 0, -2) and (1, 3, 2) give half sizes (1, 1.5, 2) at (0, 1.5, 0).
        add_shape(engine::Shape::box(bounds_.size * 0.5f), engine::Transform(engine::Basis(1.0f), bounds_.center()));
    } else {
        // Without its record or box the rock has no collision and hides nobody; said once.
        engine::Log::warning("Cover rock \"" + name() + "\" (resource " + std::to_string(resource_) + "): " +
                             (has_record_ ? "bad field definition.boxes[0]" : "no \"HiddenRocks\" record in solid_boxes.json") +
                             "; it has no collision and hides nobody");
    }
    if (!visual_scene_.empty()) {
        if (auto visual = LevelObjectRegistry::make_model_actor(visual_scene_)) {
            visual_ = dynamic_cast<engine::Node3D*>(add_child(std::move(visual)));
        }
        // The face the wolf's back presses on is the model's own surface, read from its rig.
        const size_t slash = visual_scene_.find_last_of('/');
        // The rig lies in the directory part of visual_scene, before the last slash. Points
        // already given through set_surface_triangles are kept.
        if (surface_points_.empty() && slash != std::string::npos)
            if (auto rig = ModelRig::load_shared(visual_scene_.substr(0, slash))) surface_points_ = rig->rest_points();
    }
    // The creator places the rock after it enters; it stands on the ground once that is done.
    if (engine::SceneTree* t = tree()) t->call_deferred(this, [this] { settle_on_ground(); });
}

void OriginalHiddenRock::settle_on_ground() {
    engine::World3D* space = world();
    engine::SceneTree* t = tree();
    if (!space || !t) return;
    // The rock is itself on the ground layer, so without this the ray could hit its own box;
    // leaving out the characters keeps it from settling on one of them.
    engine::ExcludeList exclude{this};
    for (const char* group : {"grounded_npcs", "player"})
        for (engine::Node* member : t->group_members(group)) exclude.push_back(member);
    const engine::Vec3 at = global_position();
    const auto hit = space->ext<engine::PhysicsWorld>().intersect_ray(
        at + engine::Vec3(0.0f, GROUND_RAY_ABOVE, 0.0f), at - engine::Vec3(0.0f, GROUND_RAY_BELOW, 0.0f), GROUND_LAYER, exclude);
    // The origin is placed so that the box's bottom, not the origin, meets the ground: with the
    // bottom at -0.5 and ground at 10, y becomes 10.501. If the ray hits nothing, the rock stays
    // where it was placed.
    if (hit) set_global_position(engine::Vec3(at.x, hit->point.y + GROUND_LIFT - bounds_.position.y, at.z));
}

float OriginalHiddenRock::edge_gap(const WolfBody& wolf) const {
    return edge_gap(wolf.body().global_position(), wolf.body().capsule_radius());
}

float OriginalHiddenRock::edge_gap(const engine::Vec3& wolf_position, float radius) const {
    const engine::Vec3 p = wolf_position - global_position();
    const engine::Vec3 lo = bounds_.position, hi = bounds_.end();
    // On each axis at most one of the two differences is positive, the one for the side the wolf
    // is beyond; between the sides the result is 0. With the box ending at x = 1, the wolf at 1.5
    // and a radius of 0.3, dx is 0.2.
    const float dx = std::max(std::max(lo.x - p.x, p.x - hi.x) - radius, 0.0f);
    const float dz = std::max(std::max(lo.z - p.z, p.z - hi.z) - radius, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}

bool OriginalHiddenRock::accepts(const WolfBody& wolf, float gap) const {
    if (!has_box_ || !is_visible_in_tree()) return false;
    const engine::CharacterBody& body = wolf.body();
    const float h = body.global_position().y - global_position().y;
    // The lower limit is included and the upper is not: a box from 0 to 1.5 accepts heights from
    // -0.2 up to, but not including, 1.35. A wolf standing on top is therefore refused.
    if (h < bounds_.position.y - BELOW_BOTTOM || h >= bounds_.end().y - BELOW_TOP) return false;
    return edge_gap(body.global_position(), body.capsule_radius()) <= gap + GAP_SLACK;
}

engine::Vec3 OriginalHiddenRock::side_normal(const engine::Vec3& point) const {
    const engine::Vec3 d = point - global_position();
    // The two signs pick one of four quarters: an offset of (2, 1) in x and z makes both true and
    // gives +X, while (1, 2) makes only the first true and gives +Z. The box's proportions play no
    // part, and a point right at the origin gets -X.
    const bool a = d.x + d.z > 0.0f, b = d.x - d.z > 0.0f;
    if (a && b) return {1.0f, 0.0f, 0.0f};
    if (a) return {0.0f, 0.0f, 1.0f};
    if (b) return {0.0f, 0.0f, -1.0f};
    return {-1.0f, 0.0f, 0.0f};
}

engine::Vec3 OriginalHiddenRock::cover_anchor(const WolfBody& wolf, const engine::Vec3& normal) const {
    const engine::CharacterBody& body = wolf.body();
    // Keeps the capsule, with its safe margin, just off the box: radius 0.3 and margin 0.04 give
    // 0.35, so a side at x = 1 puts the anchor at 1.35 from the origin.
    const float clearance = body.capsule_radius() + body.safe_margin + ANCHOR_CLEARANCE;
    engine::Vec3 p = bounds_.center();
    // Expects a normal along one axis, as side_normal returns. The other horizontal coordinate
    // stays at the box's centre, so the anchor is at the middle of the side.
    if (std::fabs(normal.x) > 0.5f) p.x = normal.x > 0.0f ? bounds_.end().x + clearance : bounds_.position.x - clearance;
    else p.z = normal.z > 0.0f ? bounds_.end().z + clearance : bounds_.position.z - clearance;
    engine::Vec3 anchor = global_position() + p;
    // The wolf's own height is kept, so going to the anchor is a purely horizontal move.
    anchor.y = body.global_position().y;
    return anchor;
}

namespace {
// Distance along the ray from `origin` in `direction` to the triangle (a, b, c), or none.
std::optional<float> ray_hits_triangle(const engine::Vec3& origin, const engine::Vec3& direction, const engine::Vec3& a,
                                       const engine::Vec3& b, const engine::Vec3& c) {
    constexpr float PARALLEL = 1e-8f;
    const engine::Vec3 e1 = b - a, e2 = c - a;
    const engine::Vec3 p = glm::cross(direction, e2);
    const float det = glm::dot(e1, p);
    // Testing the size of det and not its sign lets triangles of either winding count; a ray
    // parallel to the triangle's plane is a miss.
    if (std::fabs(det) < PARALLEL) return std::nullopt;
    const float inv = 1.0f / det;
    const engine::Vec3 s = origin - a;
    // u and v are the hit's weights along the edges e1 and e2; it lies inside the triangle when
    // neither is negative and their sum is at most 1.
    const float u = glm::dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f) return std::nullopt;
    const engine::Vec3 q = glm::cross(s, e1);
    const float v = glm::dot(direction, q) * inv;
    if (v < 0.0f || u + v > 1.0f) return std::nullopt;
    const float t = glm::dot(e2, q) * inv;
    if (t < 0.0f) return std::nullopt;
    return t;
}
}  // namespace

std::optional<engine::Vec3> OriginalHiddenRock::visual_face_point(const engine::Vec3& normal, float height) const {
    engine::Vec3 centre = global_position() + bounds_.center();
    centre.y = height;
    const engine::Vec3 origin = centre + normal * FACE_RAY_REACH;
    // Without a model child, the surface points are taken to be in the rock's own space.
    const engine::Transform model = visual_ ? visual_->global_transform() : global_transform();
    std::optional<engine::Vec3> best;
    float best_reach = 0.0f;
    for (size_t i = 0; i + 2 < surface_points_.size(); i += 3) {
        const auto t = ray_hits_triangle(origin, -normal, model.xform(surface_points_[i]), model.xform(surface_points_[i + 1]),
                                         model.xform(surface_points_[i + 2]));
        if (!t) continue;
        const engine::Vec3 hit = origin - normal * *t;
        // Measured outward from the box's centre line: with a unit normal and a start 4 out, a hit
        // at t = 2.8 has a reach of 1.2.
        const float reach = glm::dot(hit - centre, normal);
        // The first hit is taken whatever its reach, since a surface on the far side of the centre
        // has a negative one.
        if (!best || reach > best_reach) {
            best = hit;
            best_reach = reach;
        }
    }
    return best;
}

bool OriginalHiddenRock::hides_from(const WolfBody& wolf, const engine::Vec3& eye, const engine::Vec3& normal) const {
    // A zero normal means no side has been chosen yet, so the side facing the wolf is used.
    const engine::Vec3 n = glm::dot(normal, normal) > 0.0f ? normal : side_normal(wolf.body().global_position());
    // The dividing plane runs through the rock's origin, not its face. With the normal +X, an eye
    // at x = -0.5 from the origin is hidden from and one at 0 or more is not, whatever its height
    // or distance.
    return glm::dot(eye - global_position(), n) < 0.0f;
}

}  // namespace woolbane
