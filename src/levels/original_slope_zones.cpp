// OriginalSlopeZones: the wolf's and the sheep's slides down steep ground.
#include "levels/original_slope_zones.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "contracts/slope_sheep.h"
#include "engine/core/capped_warnings.h"
#include "engine/physics/character_body.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_tree.h"
#include "data/level_collision_layers.h"
#include "data/level_data_reader.h"
#include "levels/level_wolf.h"
#include "contracts/seesaw_surface.h"
#include "contracts/wolf_body.h"

namespace woolbane {

using engine::Vec3;

namespace {

// The part of `v` along the surface of normal `n`.
Vec3 along_surface(const Vec3& v, const Vec3& n) { return v - n * glm::dot(v, n); }

}  // namespace

OriginalSlopeZones::OriginalSlopeZones() : engine::Node(NODE_NAME) {}

// Replaces all earlier boxes. Data that is not an object and data without the key both end as an
// empty list, and then only a seesaw board can make the wolf slide.
void OriginalSlopeZones::set_data(const nlohmann::json& data, const std::string& source) {
    engine::CappedWarnings warnings(source);
    static const nlohmann::json none = nlohmann::json::array();
    const auto it = data.is_object() ? data.find("slide_boxes") : data.end();
    boxes_ = LevelDataReader::box_list(it == data.end() ? none : *it, source, "slide_boxes", "Slide box", warnings);
}

bool OriginalSlopeZones::contains(const Vec3& point) const {
    return std::any_of(boxes_.begin(), boxes_.end(), [&](const GameSpace::WorldBox& b) { return b.holds(point); });
}

void OriginalSlopeZones::on_ready() {
    add_to_group(GROUP);
    // Held weakly and cast again at each respawn. If the wolf is gone the cast gives null, which
    // end_slide accepts.
    player_ = engine::WeakRef<engine::Node>(LevelWolf::find(*this));
    if (WolfContract* wolf = LevelWolf::contract(*this)) {
        wolf->respawned().connect(this, [this] { end_slide(dynamic_cast<WolfBody*>(player_.get())); });
    }
}

std::optional<engine::RayHit> OriginalSlopeZones::probe(const engine::CharacterBody& body) const {
    const engine::PhysicsWorld* world = body.physics_world();
    if (!world) return std::nullopt;
    // The body is left out of its own probe, as the ray starts just above its feet. The const_cast
    // is there only because the list takes non-const nodes.
    engine::ExcludeList exclude{const_cast<engine::CharacterBody*>(&body)};
    // Sheep are bodies on the ground too: the probe looks through them.
    if (const engine::SceneTree* t = tree()) {
        for (engine::Node* sheep : t->group_members(SHEEP_GROUP)) exclude.push_back(sheep);
    }
    const Vec3 at = body.global_position();
    return world->intersect_ray(at + Vec3(0, PROBE_ABOVE, 0), at - Vec3(0, PROBE_BELOW, 0), LevelCollisionLayers::WORLD,
                                exclude);
}

// Called on every step without a slide, so it must do no harm when none is active. The state
// changes only if the wolf is still in SLOPE_SLIDE, which keeps a state set elsewhere, such as a
// death. Clearing slope_time makes the next slide start from the base pull.
void OriginalSlopeZones::end_slide(WolfBody* wolf) {
    if (active && wolf && wolf->current_state() == WolfState::SLOPE_SLIDE)
        wolf->set_state(wolf->body().is_on_floor() ? WolfState::IDLE : WolfState::FALL);
    active = false;
    slope_time = 0.0;
}

bool OriginalSlopeZones::wolf_may_slide(const WolfBody& wolf) const {
    if (wolf.cinematic_controls_locked() || wolf.launch_controls_locked() || wolf.inventory_controls_locked()) return false;
    if (wolf.companions().actions_busy() || wolf.takeovers().active_rocket || wolf.takeovers().push_target) return false;
    const WolfState s = wolf.current_state();
    // JUMP is refused because the probe can still reach the slope just after take-off and would
    // pull the wolf back into a slide.
    return !is_death_state(s) && s != WolfState::JUMP;
}

Vec3 OriginalSlopeZones::slide_velocity(const Vec3& steering, const Vec3& normal, double slope_time, bool carrying) {
    const float t = float(slope_time);
    const float pull = std::min(MAX_PULL, carrying ? CARRY_PULL_BASE + CARRY_PULL_RATE * t : PULL_BASE + PULL_RATE * t);
    // Projection turns the downward pull into downhill motion. After 1 s without a sheep or
    // steering, the pull is 1 + 14 = 15; on normal (0.6, 0.8, 0) this gives (7.2, -5.4, 0), and
    // the ground press below makes y -6.6.
    Vec3 v = along_surface(steering * (carrying ? CARRY_STEER_SPEED : STEER_SPEED) + Vec3(0, -pull, 0), normal);
    // Each axis is held separately, so a diagonal slide can reach about 17 across the ground.
    v.x = std::clamp(v.x, -MAX_AXIS_SPEED, MAX_AXIS_SPEED);
    v.z = std::clamp(v.z, -MAX_AXIS_SPEED, MAX_AXIS_SPEED);
    // The press is taken off before the limit, so -19.5 becomes -20 and not -20.7.
    v.y = std::max(MIN_VERTICAL_SPEED, v.y - GROUND_PRESS);
    return v;
}

// Returns true when the zones moved the wolf in this step. Every refusal goes through no_slide, so
// a running slide is closed before control goes back.
bool OriginalSlopeZones::step_player(WolfBody& wolf, double delta) {
    auto no_slide = [&] {
        end_slide(&wolf);
        return false;
    };
    // 1. to 4. Whether the wolf slides in this step at all.
    if (!wolf_may_slide(wolf)) return no_slide();
    engine::CharacterBody& body = wolf.body();
    const auto hit = probe(body);
    const Vec3 at = body.global_position();
    if (!hit || at.y - hit->point.y > MAX_HEIGHT_ABOVE_GROUND) return no_slide();
    // On a board the boxes are not consulted: a freely tilting board slides the wolf anywhere, and
    // one that is held or has no slide velocity does not, even inside a box.
    if (const auto* board = dynamic_cast<const SeesawSurface*>(hit->collider)) {
        if (!board->free_tilt() || board->slide_velocity() == Vec3(0.0f)) return no_slide();
    } else if (!contains(at)) {
        return no_slide();
    }
    // A normal y of 0.995 is a slope of about 5.7 degrees; anything flatter ends the slide.
    if (hit->normal.y > WOLF_LEVEL_NORMAL_Y || wolf.action_just_pressed("jump")) return no_slide();

    // 5. A new slide.
    if (!active) {
        active = true;
        wolf.set_state(WolfState::SLOPE_SLIDE);
        wolf.stop_movement_sounds();
    }
    // 6. to 10. Downhill, faster the longer it slides, steered by the input.
    slope_time += delta;
    const bool carrying = bool(wolf.takeovers().carried_sheep);
    const engine::Vec2 input = wolf.move_vector();
    const engine::Basis basis = wolf.movement_camera_basis();
    const Vec3 v = slide_velocity(basis[0] * input.x + basis[2] * input.y, hit->normal, slope_time, carrying);
    body.velocity = v;
    body.move_and_slide(delta);
    // 11. Turned toward where it goes.
    if (std::hypot(v.x, v.z) > TURN_MIN_SPEED) {
        // At 60 steps a second the weight is 0.1, a tenth of the remaining turn per step. The cap
        // stops a step longer than 1/6 s from overshooting.
        const float weight = std::min(1.0f, TURN_RATE * float(delta));
        wolf.set_skeleton_yaw(engine::math::lerp_angle(wolf.skeleton_yaw(), std::atan2(v.x, v.z), weight));
    }
    // 12. Its slide clip.
    const char* clip = carrying ? CARRY_SLIDE_CLIP : SLIDE_CLIP;
    // Played only on a change, so the clip is not restarted every step; it also switches when the
    // wolf starts or stops carrying a sheep.
    if (wolf.current_clip() != clip) wolf.play_anim(clip);
    // 13. Leaving the slope is like walking off ground.
    wolf.keep_grounded();
    return true;
}

// The slide time lives in the sheep, not here, since one zones object serves many sheep. The state
// checks come before the probe, which casts a ray.
bool OriginalSlopeZones::step_sheep(engine::Node& node, double delta) {
    auto* body = dynamic_cast<engine::CharacterBody*>(&node);
    auto* sheep = dynamic_cast<SlopeSheep*>(&node);
    if (!body || !sheep) return false;
    if (sheep->carried() || sheep->dead() || sheep->in_seesaw_flight() || !contains(body->global_position())) return false;
    const auto hit = probe(*body);
    if (!hit || dynamic_cast<const SeesawSurface*>(hit->collider) || hit->normal.y > SHEEP_LEVEL_NORMAL_Y ||
        body->global_position().y - hit->point.y > MAX_HEIGHT_ABOVE_GROUND)
        return false;
    const double time = sheep->slope_fall_time() + delta;
    sheep->set_slope_fall_time(time);
    // Reaches the 14 limit after about 0.43 s. On normal (0.6, 0.8, 0) that moves the sheep at
    // (6.72, -5.04, 0), with no ground press or axis limit as the wolf has.
    const float fall = std::min(SHEEP_MAX_FALL, SHEEP_FALL_BASE + SHEEP_FALL_RATE * float(time));
    body->velocity = along_surface(Vec3(0, -fall, 0), hit->normal);
    body->move_and_slide(delta);
    // Updated after the move, so the recorded floor height follows the sheep down the slope.
    sheep->set_last_floor_y(body->global_position().y);
    if (sheep->idle_clip() != SHEEP_SLIDE_IDLE) sheep->loop_idle(SHEEP_SLIDE_IDLE);
    return true;
}

}  // namespace woolbane
