// CharacterBody: the sliding move, floor snapping, recovery from overlaps and riding moving floors.
#include "engine/physics/character_body.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/physics/bullet_glue.h"
#include "engine/scene/settings_reader.h"

namespace engine {

namespace {

// Motions shorter than this end the slide loop.
constexpr float MIN_MOTION = 1e-5f;
// Speeds away from the floor below this (m/s) do not lift a body off it: they are what is left of a
// slide along the slope just walked (over a crest, or once the walker has changed its speed along
// the ground), not a jump.
constexpr float MIN_LEAVE_SPEED = 0.5f;
// Overlaps shallower than this are left to the sweeps (they treat touching surfaces correctly).
constexpr float RECOVERY_MIN_DEPTH = 0.0005f;

Vec3 horizontal(const Vec3& v) { return Vec3(v.x, 0.0f, v.z); }
// A floor takes the downward part of a motion instead of turning it into a slide down the slope.
Vec3 without_fall(const Vec3& v) { return v.y < 0.0f ? horizontal(v) : v; }

}  // namespace

CharacterBody::CharacterBody(std::string name) : PhysicsBody(Type::Character, std::move(name)) {}

void CharacterBody::apply_settings(const nlohmann::json& s) {
    PhysicsBody::apply_settings(s);
    if (!s.is_object()) return;
    float v = 0.0f;
    if (SettingsReader::read_float(s, "floor_max_angle_degrees", v, *this)) floor_max_angle = math::deg_to_rad(std::clamp(v, 0.0f, 90.0f));
    if (SettingsReader::read_float(s, "wall_min_slide_angle_degrees", v, *this)) wall_min_slide_angle = math::deg_to_rad(std::clamp(v, 0.0f, 90.0f));
    if (SettingsReader::read_float(s, "floor_snap_length", v, *this)) floor_snap_length = std::max(0.0f, v);
    if (SettingsReader::read_float(s, "safe_margin", v, *this)) safe_margin = std::clamp(v, 0.0f, 0.1f);
    SettingsReader::read_bool(s, "floor_block_on_wall", floor_block_on_wall, *this);
}

void CharacterBody::set_capsule(float radius, float height) {
    auto capsule = Shape::capsule(radius, height);
    if (shape_count() == 0) add_shape(std::move(capsule));
    else set_shape(0, std::move(capsule));
}

float CharacterBody::capsule_radius() const {
    if (shape_count() == 0 || !shape_entry(0).shape || shape_entry(0).shape->kind() != Shape::Kind::Capsule) return 0.0f;
    return shape_entry(0).shape->radius();
}

float CharacterBody::capsule_height() const {
    if (shape_count() == 0 || !shape_entry(0).shape || shape_entry(0).shape->kind() != Shape::Kind::Capsule) return 0.0f;
    return shape_entry(0).shape->height();
}

float CharacterBody::get_floor_angle() const {
    return std::acos(std::clamp(floor_normal_.y, -1.0f, 1.0f));
}

Vec3 CharacterBody::get_platform_velocity() const {
    if (!on_floor_) return Vec3(0.0f);
    if (auto* body = dynamic_cast<PhysicsBody*>(floor_collider_.get())) return body->reported_velocity();
    return Vec3(0.0f);
}

std::optional<KinematicCollision> CharacterBody::get_last_slide_collision() const {
    if (collisions_.empty()) return std::nullopt;
    return collisions_.back();
}

CharacterBody::Surface CharacterBody::classify(const Vec3& n) const {
    float limit = floor_max_angle + FLOOR_ANGLE_TOLERANCE;
    if (std::acos(std::clamp(n.y, -1.0f, 1.0f)) <= limit) return Surface::Floor;
    if (std::acos(std::clamp(-n.y, -1.0f, 1.0f)) <= limit) return Surface::Ceiling;
    return Surface::Wall;
}

void CharacterBody::forget_floor() {
    on_floor_ = on_wall_ = on_ceiling_ = false;
    floor_collider_.reset();
    floor_normal_ = Vec3(0.0f, 1.0f, 0.0f);
}

void CharacterBody::on_transform_changed() {
    PhysicsBody::on_transform_changed();
    // Placed from outside: a teleport. The old floor no longer carries the body.
    if (!writing_transform()) forget_floor();
}

void CharacterBody::recover(Vec3& position) {
    PhysicsWorld* w = physics_world();
    if (!w) return;
    QueryFilter filter;
    filter.mask = collision_mask();
    filter.self = this;
    Transform xf = global_transform();
    std::vector<ContactPoint> contacts;
    for (int pass = 0; pass < RECOVERY_PASSES; ++pass) {
        xf.origin = position;
        contacts.clear();
        for (auto& obj : impl().objects) {
            const CollisionShape& e = shape_entry(obj->getUserIndex());
            if (!e.shape->is_convex()) continue;
            obj->setWorldTransform(to_bt(xf * e.local));
            collect_contacts(*w, *obj, filter, -RECOVERY_MIN_DEPTH, contacts);
        }
        // Push out along each contact normal by what earlier contacts have not already covered.
        Vec3 push(0.0f);
        for (const ContactPoint& c : contacts) {
            if (!math::is_finite(c.normal)) continue;
            float depth = -c.distance;
            float covered = glm::dot(push, c.normal);
            if (depth > covered) push += c.normal * (depth - covered);
        }
        if (glm::length(push) < RECOVERY_MIN_DEPTH) break;
        position += push;
    }
}

bool CharacterBody::snap_to_floor(Vec3& position) {
    if (!(floor_snap_length > 0.0f)) return false;
    Transform xf = global_transform();
    xf.origin = position;
    Sweep s = sweep(xf, Vec3(0.0f, -floor_snap_length, 0.0f), safe_margin);
    if (!s.hit || classify(s.contact.normal) != Surface::Floor) return false;
    position += s.travel;
    on_floor_ = true;
    floor_normal_ = s.contact.normal;
    floor_collider_ = s.contact.collider_ref;
    floor_point_ = s.contact.position;
    collisions_.push_back(s.contact);
    // Followed down onto this floor: whatever of the velocity still points away from it (the rise
    // of a slope just left behind) would carry the body off it again.
    if (velocity.y > 0.0f && glm::dot(velocity, floor_normal_) > 0.0f) {
        velocity = math::slide(velocity, floor_normal_);
        velocity.y = std::max(velocity.y, 0.0f);
    }
    return true;
}

bool CharacterBody::move_and_slide(double delta) {
    collisions_.clear();
    if (!math::is_finite(velocity)) velocity = Vec3(0.0f);
    if (!(delta > 0.0) || !std::isfinite(delta)) delta = 0.0;
    const bool was_on_floor = on_floor_;
    // Rising off the floor: up, and away from the floor. Walking up a slope slides the velocity along
    // it (so it points up) without lifting the body off it.
    const bool moving_up = velocity.y > MIN_MOTION && (!was_on_floor || glm::dot(velocity, floor_normal_) > MIN_LEAVE_SPEED);
    const Vec3 start = global_position();
    Vec3 motion = velocity * float(delta);
    last_motion_ = motion;
    forget_floor();
    wall_normal_ = Vec3(0.0f);

    if (no_collision || !physics_world()) {
        move_by_physics(start + motion);
        real_velocity_ = delta > 0.0 ? motion / float(delta) : Vec3(0.0f);
        return false;
    }

    Vec3 pos = start;
    recover(pos);
    Transform xf = global_transform();
    for (int slide = 0; slide < MAX_SLIDES && glm::length(motion) > MIN_MOTION; ++slide) {
        xf.origin = pos;
        Sweep s = sweep(xf, motion, safe_margin);
        pos += s.travel;
        if (!s.hit) break;
        collisions_.push_back(s.contact);
        const Vec3 n = s.contact.normal;
        Vec3 rest = s.contact.remainder;
        switch (classify(n)) {
        case Surface::Floor:
            on_floor_ = true;
            floor_normal_ = n;
            floor_collider_ = s.contact.collider_ref;
            floor_point_ = s.contact.position;
            rest = math::slide(without_fall(rest), n);
            velocity = math::slide(without_fall(velocity), n);
            break;
        case Surface::Ceiling:
            on_ceiling_ = true;
            rest = math::slide(rest, n);
            if (glm::dot(velocity, n) < 0.0f) velocity = math::slide(velocity, n);
            break;
        case Surface::Wall: {
            on_wall_ = true;
            wall_normal_ = n;
            Vec3 wn = n;
            // On the floor a wall is treated as upright: it neither lifts nor lowers the body.
            if (floor_block_on_wall && (was_on_floor || on_floor_) && glm::length(horizontal(n)) > 1e-4f)
                wn = glm::normalize(horizontal(n));
            Vec3 rest_h = horizontal(rest);
            Vec3 wn_h = horizontal(wn);
            bool head_on = false;
            if (glm::length(rest_h) > MIN_MOTION && glm::length(wn_h) > 1e-4f) {
                float c = glm::dot(-glm::normalize(wn_h), glm::normalize(rest_h));
                head_on = std::acos(std::clamp(c, -1.0f, 1.0f)) < wall_min_slide_angle;
            }
            rest = math::slide(rest, wn);
            if (glm::dot(velocity, wn) < 0.0f) velocity = math::slide(velocity, wn);
            if (head_on) {
                // Almost straight into the wall: stop rather than creep sideways along it.
                rest = Vec3(0.0f, rest.y, 0.0f);
                velocity = Vec3(0.0f, velocity.y, 0.0f);
            }
            break;
        }
        }
        motion = rest;
    }
    if (was_on_floor && !on_floor_ && !moving_up) snap_to_floor(pos);

    move_by_physics(pos);
    real_velocity_ = delta > 0.0 ? (pos - start) / float(delta) : Vec3(0.0f);
    return !collisions_.empty();
}

void CharacterBody::carry(const Vec3& displacement, const Node* carrier) {
    if (!math::is_finite(displacement)) return;
    if (no_collision || !physics_world()) {
        move_by_physics(global_position() + displacement);
        return;
    }
    Sweep s = sweep(global_transform(), displacement, safe_margin, carrier);
    move_by_physics(global_position() + s.travel);
}

}  // namespace engine
