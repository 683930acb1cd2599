// The snowball: the rock's push with growth, its own reach and zones, and its checkpoint record.
#include "mechanics/original_snowball.h"

#include <algorithm>
#include <cmath>

#include "contracts/wolf_body.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape.h"

namespace woolbane {

using nlohmann::json;

// Rolls a ball that grows with the time it is pushed. A push starts in interact, and step_pusher
// then advances it, growing the ball when it really moved on the floor inside its zones. Size
// follows from roll_seconds: grow derives a scale from it, and apply_size passes that on to the
// radius and the visual. The set-up must store base_radius before the first apply_size, because
// later sizes are multiples of it. A checkpoint saves position, scale and roll_seconds together.
OriginalSnowball::OriginalSnowball() { set_name("Snowball"); }

void OriginalSnowball::set_up() {
    OriginalPushableRock::set_up();
    // Taken before apply_size overwrites radius; in the other order the base would already be a
    // quarter of the full radius.
    base_radius = radius;
    apply_size(MIN_SCALE);
    add_to_group(SNOWBALLS_GROUP);
    add_to_group(CHECKPOINT_GROUP);
}

void OriginalSnowball::settle_home() {
    // It drops onto the ground under where the build placed it.
    if (const engine::PhysicsWorld* world = physics_world()) {
        const engine::Vec3 p = global_position();
        const engine::ExcludeList exclude{this};
        // The ray starts above the placed spot, so ground up to 3 units higher is still found.
        // With ground at y 2 and a radius of 0.5 the centre lands at 2.51; with no hit the ball
        // stays put and that spot becomes home.
        if (const auto hit = world->intersect_ray(p + engine::Vec3(0, DROP_ABOVE, 0), p - engine::Vec3(0, DROP_BELOW, 0),
                                                  WORLD_LAYER, exclude))
            set_global_position(engine::Vec3(p.x, hit->point.y + radius + DROP_CLEARANCE, p.z));
    }
    home = global_position();
}

std::optional<GameSpace::WorldBox> OriginalSnowball::crush_box() const {
    if (!record.box) return std::nullopt;
    return GameSpace::WorldBox{record.box->lower * ball_scale, record.box->upper * ball_scale};
}

void OriginalSnowball::apply_size(float amount) {
    ball_scale = amount;
    radius = base_radius * amount;
    apply_radius();
    pose_visual();
}

void OriginalSnowball::pose_visual() {
    if (visual) visual->set_basis(roll * engine::Basis(ball_scale));
}

bool OriginalSnowball::can_interact(WolfBody& wolf) {
    if (!wolf.can_use_item() || !wolf.body().is_on_floor() || wolf.takeovers().carried_sheep.get()) return false;
    const engine::Vec3 d = global_position() - wolf.body().global_position();
    // Reach counts from the ball's surface, horizontally, and the ball's centre must be above the
    // wolf's origin.
    return d.y > 0.0f && std::sqrt(d.x * d.x + d.z * d.z) <= radius + REACH;
}

bool OriginalSnowball::interact(WolfBody& wolf) {
    if (!can_interact(wolf)) return false;
    const engine::Vec3 d = global_position() - wolf.body().global_position();
    const auto sign = [](float v) { return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f; };
    // The push snaps to the longer horizontal axis: an offset of 2 in x and -1 in z gives +x, and
    // a tie goes to z.
    const engine::Vec3 direction =
        std::fabs(d.x) > std::fabs(d.z) ? engine::Vec3(sign(d.x), 0.0f, 0.0f) : engine::Vec3(0.0f, 0.0f, sign(d.z));
    return begin_push_action(wolf, direction);
}

bool OriginalSnowball::allows_position(const engine::Vec3& point) const {
    if (record.push_zones.empty()) return true;
    for (const GameSpace::WorldBox& zone : record.push_zones)
        if (zone.holds(point, false)) return true;
    return false;
}

void OriginalSnowball::step_pusher(WolfBody& wolf, double delta) {
    const engine::Vec3 before = global_position();
    if (!push_step(wolf, delta)) return;
    try_native_cinematic();
    const engine::Vec3 after = global_position();
    const float moved = std::hypot(after.x - before.x, after.z - before.z);
    // A ball held by a wall barely moves, so it earns no growth.
    if (moved > MIN_ROLL && is_on_floor() && allows_position(after)) grow(wolf, delta);
    pose_visual();
    if (pushing_actor.get()) keep_pusher_clear(wolf);
}

void OriginalSnowball::grow(WolfBody& wolf, double delta) {
    // After 10 of the 20 seconds the goal is 0.25 + 0.5498 * 0.5, about 0.525.
    const float goal = MIN_SCALE + (MAX_SCALE - MIN_SCALE) * float(std::min(1.0, roll_seconds / GROW_SECONDS));
    // Raising the centre by the gain in radius keeps the ball's lowest point where it was.
    const float difference = base_radius * goal - radius;
    const engine::PhysicsWorld* world = physics_world();
    if (!world) return;
    // The inset keeps the floor the ball rests on from counting as an obstacle.
    const auto probe = engine::Shape::sphere(std::max(0.01f, base_radius * goal - GROW_PROBE_INSET));
    const engine::Transform at(engine::Basis(1.0f), global_position() + engine::Vec3(0.0f, difference, 0.0f));
    const engine::ExcludeList exclude{this, &wolf.body()};
    // Growing into something: not in this step, and the growing time waits too.
    if (!world->intersect_shape(*probe, at, WORLD_LAYER, exclude, 0.0f, 1).empty()) return;
    set_global_position(global_position() + engine::Vec3(0.0f, difference, 0.0f));
    apply_size(goal);
    roll_seconds = std::min(GROW_SECONDS, roll_seconds + delta);
}

void OriginalSnowball::keep_pusher_clear(WolfBody& wolf) {
    engine::CharacterBody& body = wolf.body();
    engine::Vec3 a = body.global_position() - global_position();
    a.y = 0.0f;
    const float distance = glm::length(a);
    // Without a horizontal offset there is no direction to move the wolf in, and the division
    // below would be by zero.
    if (distance <= 0.0f) return;
    const float clearance = radius + body.capsule_radius() + PUSHER_CLEARANCE;
    if (distance >= clearance) return;
    body.move_and_collide(a / distance * (clearance - distance));
}

void OriginalSnowball::stop_push(bool animate) {
    // Done first, while pushing_actor still names the wolf.
    if (auto* wolf = dynamic_cast<WolfBody*>(pushing_actor.get())) keep_pusher_clear(*wolf);
    OriginalPushableRock::stop_push(animate);
}

void OriginalSnowball::physics_process(double delta) {
    OriginalPushableRock::physics_process(delta);
    pose_visual();
}

void OriginalSnowball::reset_to_home() {
    // Position, size and rolling time stay as they are; only the push and the fall end.
    stop_push(false);
    velocity = engine::Vec3(0.0f);
    fall_time = 0.0;
}

json OriginalSnowball::capture_world_state() const {
    const engine::Vec3 p = global_position();
    return json{{"position", {p.x, p.y, p.z}}, {"scale", ball_scale}, {"roll_seconds", roll_seconds}};
}

// The parameter hides the member of the same name: record here is the checkpoint, not the data
// with the box and zones.
void OriginalSnowball::restore_world_state(const json& record) {
    stop_push(false);
    velocity = engine::Vec3(0.0f);
    fall_time = 0.0;
    const auto in = [&](const json& from, const char* key) -> const json* {
        return from.is_object() && from.contains(key) ? &from[key] : nullptr;
    };
    const auto saved_position = [&](const json& from) -> std::optional<engine::Vec3> {
        const json* saved = in(from, "position");
        const auto p = saved ? engine::JsonAccess::as_vec3(*saved) : std::nullopt;
        // NaN fails these comparisons too, so it counts as the wrong kind.
        if (p && std::fabs(p->x) <= MAX_SAVED_COORDINATE && std::fabs(p->y) <= MAX_SAVED_COORDINATE &&
            std::fabs(p->z) <= MAX_SAVED_COORDINATE)
            return p;
        return std::nullopt;
    };
    // A value of the wrong kind makes the whole record count as missing: nothing of it is applied.
    const bool sound = !in(record, "position") || saved_position(record);
    const bool numbers = [&] {
        for (const char* key : {"roll_seconds", "scale"})
            if (const json* v = in(record, key); v && !engine::JsonAccess::as_number(*v)) return false;
        return true;
    }();
    if (!sound || !numbers)
        engine::Log::warning("Checkpoint record of " + name() + " has a value of the wrong kind; it is ignored");
    static const json missing = json::object();
    // An ignored record leaves the position alone but still resets the rolling time to 0 and the
    // scale to the minimum.
    const json& state = sound && numbers ? record : missing;
    const auto field = [&](const char* key) { return in(state, key); };
    if (const auto p = saved_position(state)) set_global_position(*p);
    const json* seconds = field("roll_seconds");
    roll_seconds = std::clamp(seconds ? engine::JsonAccess::as_number(*seconds).value_or(0.0) : 0.0, 0.0, GROW_SECONDS);
    const json* scale = field("scale");
    apply_size(std::clamp(float(scale ? engine::JsonAccess::as_number(*scale).value_or(MIN_SCALE) : MIN_SCALE), MIN_SCALE, MAX_SCALE));
}

}  // namespace woolbane
