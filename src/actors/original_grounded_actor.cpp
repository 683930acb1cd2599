/*
 * Sets up a ground creature once, on its first entry into the tree, and gives it default
 * behaviour: physics_process() only lets it fall, and process() plays the start clip and then
 * hands over to the idle clip. The snap to the ground is deferred, so it uses the position the
 * actor has after being placed. Without a usable model visual() is null and the animation code
 * does nothing.
 */
#include "actors/original_grounded_actor.h"

#include <algorithm>
#include <cmath>

#include "models/original_cinematic_actor.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/settings_reader.h"

namespace woolbane {

OriginalGroundedActor::OriginalGroundedActor(std::string name) : engine::CharacterBody(std::move(name)) {}

void OriginalGroundedActor::apply_settings(const nlohmann::json& settings) {
    engine::CharacterBody::apply_settings(settings);
    if (!settings.is_object()) return;
    if (settings.contains("definition") && settings["definition"].is_object()) definition = settings["definition"];
    engine::SettingsReader::read_string(settings, "visual_scene", visual_scene, *this);
    engine::SettingsReader::read_string(settings, "idle", idle, *this);
}

void OriginalGroundedActor::on_enter_tree() {
    engine::CharacterBody::on_enter_tree();
    if (set_up_) return;
    set_up_ = true;
    add_to_group(GROUNDED_GROUP);
    std::unique_ptr<engine::Node> model = OriginalCinematicActor::instantiate_model(visual_scene);
    // The weak reference is taken before add_child(), because the unique_ptr is empty once it has
    // been moved.
    visual_ = engine::WeakRef<OriginalCinematicActor>(dynamic_cast<OriginalCinematicActor*>(model.get()));
    add_child(std::move(model));
    if (OriginalCinematicActor* v = visual()) v->sample_animation(START_CLIP, 0.0, false);
    set_capsule(CAPSULE_RADIUS, CAPSULE_HEIGHT);
    set_shape_transform(0, engine::Transform(engine::Basis(1.0f), engine::Vec3(0.0f, CAPSULE_CENTRE, 0.0f)));
    if (engine::SceneTree* t = tree()) t->call_deferred(this, [this] { settle_on_ground(); });
}

OriginalCinematicActor* OriginalGroundedActor::visual() const { return visual_.get(); }

double OriginalGroundedActor::clip_duration(const std::string& clip) const {
    const OriginalCinematicActor* v = visual();
    const RigClip* c = v ? v->rig().clip(clip) : nullptr;
    return c ? c->duration : 0.0;
}

void OriginalGroundedActor::set_yaw(float radians) {
    engine::Vec3 r = rotation();
    r.y = radians;
    set_rotation(r);
}

float OriginalGroundedActor::horizontal_distance(const engine::Vec3& a, const engine::Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

float OriginalGroundedActor::bearing(const engine::Vec3& from, const engine::Vec3& to) {
    // x comes first so that 0 means +z: a target straight along +x gives pi/2.
    return std::atan2(to.x - from.x, to.z - from.z);
}

engine::Vec3 OriginalGroundedActor::flat_direction(const engine::Vec3& from, const engine::Vec3& to) {
    const engine::Vec3 d(to.x - from.x, 0.0f, to.z - from.z);
    const float length = glm::length(d);
    return length > 0.0f ? d / length : engine::Vec3(0.0f);
}

void OriginalGroundedActor::snap_to_ground(const engine::ExcludeList& also_excluded) {
    const engine::PhysicsWorld* world = physics_world();
    if (!world) return;
    engine::ExcludeList exclude = also_excluded;
    // The group holds this actor too, so the ray can hit neither its own capsule nor another
    // creature standing below.
    if (engine::SceneTree* t = tree())
        for (engine::Node* member : t->group_members(GROUNDED_GROUP)) exclude.push_back(member);
    const engine::Vec3 at = global_position();
    // An actor at height 5 casts from 8 down to -25; a hit at 4.2 puts it at 4.201. Without a hit
    // it stays where it is.
    const auto hit = world->intersect_ray(at + engine::Vec3(0, SNAP_ABOVE, 0), at - engine::Vec3(0, SNAP_BELOW, 0),
                                          WORLD_LAYER, exclude);
    if (hit) set_global_position(engine::Vec3(at.x, hit->point.y + SNAP_LIFT, at.z));
}

void OriginalGroundedActor::fall(double delta) {
    // At 60 steps a second each step adds about 0.48 downward, so the cap of 20 is reached after
    // some 42 steps.
    if (is_on_floor()) velocity.y = 0.0f;
    else velocity.y = std::max(-TERMINAL_VELOCITY, velocity.y - FALL_GRAVITY * float(delta));
}

void OriginalGroundedActor::physics_process(double delta) {
    velocity.x = velocity.z = 0.0f;
    fall(delta);
    move_and_slide(delta);
}

void OriginalGroundedActor::process(double delta) {
    OriginalCinematicActor* v = visual();
    if (!v || initialized) return;
    start_time += delta;
    v->sample_animation(START_CLIP, start_time, false);
    // A model that lacks the start clip reports length 0, so idling begins on the first frame.
    if (start_time >= clip_duration(START_CLIP)) {
        initialized = true;
        v->idle(idle);
    }
}

}  // namespace woolbane
