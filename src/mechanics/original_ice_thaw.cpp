// The ice thaw: heat gathered once per step, the shrinking box, the melt and its saved form.
#include "mechanics/original_ice_thaw.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/collision_object.h"
#include "engine/physics/shape.h"
#include "engine/scene/scene_tree.h"
#include "models/original_cinematic_actor.h"

namespace woolbane {

OriginalIceThaw::OriginalIceThaw() : engine::Node3D("IceThaw") {}

// Every refusal comes before anything is stored, so a body without a box leaves configured_ false
// and physics_process returns at once.
void OriginalIceThaw::configure(engine::Node3D& actor, engine::CollisionObject& solid) {
    const bool has_box = solid.shape_count() > 0 && solid.shape_entry(0).shape &&
                         solid.shape_entry(0).shape->kind() == engine::Shape::Kind::Box;
    if (!has_box) {
        engine::Log::warning("Ice thaw " + name() + ": the body " + solid.name() + " has no box as its first shape; it never melts");
        return;
    }
    actor_ = engine::WeakRef<engine::Node>(&actor);
    solid_ = engine::WeakRef<engine::Node>(&solid);
    const engine::CollisionShape& entry = solid.shape_entry(0);
    initial_half_ = entry.shape->half_extents();
    initial_centre_ = entry.local.origin;
    // Its own copy of the box, so that a shape shared with other bodies is never resized.
    solid.set_shape(0, engine::Shape::box(initial_half_));
    set_global_position(actor.global_position());
    // The thaw samples the clips itself by heat time, so the model's own per-frame processing is
    // switched off. Without the melting clip, duration keeps its default.
    if (auto* model = dynamic_cast<OriginalCinematicActor*>(&actor)) {
        model->idle("");
        model->set_process(false);
        if (const RigClip* clip = model->rig().clip(MELTING_CLIP)) duration = clip->duration;
    }
    add_to_group(ThawTarget::GROUP);
    configured_ = true;
    set_physics_process(true);
    // Must follow configured_ = true, since reset_frozen skips the collision, size and pose of an
    // unconfigured thaw.
    reset_frozen();
}

// Takes the largest delta, not the sum: two dryers giving 0.02 each in one step leave 0.02.
void OriginalIceThaw::on_heat(double delta) { pending_heat = std::max(pending_heat, delta); }

void OriginalIceThaw::pose(const char* clip, double time) {
    if (auto* model = dynamic_cast<OriginalCinematicActor*>(actor_.get())) model->sample_animation(clip, time);
}

// The change is deferred while in a tree, so it holds a weak reference and looks the thaw and body
// up again when it runs.
void OriginalIceThaw::set_collision(bool on) {
    auto apply = [self = engine::WeakRef<engine::Node>(this), on] {
        auto* thaw = static_cast<OriginalIceThaw*>(self.get());
        auto* solid = thaw ? dynamic_cast<engine::CollisionObject*>(thaw->solid_.get()) : nullptr;
        if (solid && solid->shape_count() > 0) solid->set_shape_disabled(0, !on);
    };
    if (engine::SceneTree* t = tree()) t->call_deferred(apply);
    else apply();
}

void OriginalIceThaw::apply_size(float height) {
    height_ = height;
    centre_ = initial_centre_;
    // Lowers the centre by half the lost height, which keeps the bottom still. With a half height
    // of 1 centred at 0, a height of 1 puts the centre at -0.5 and the bottom stays at -1.
    centre_.y = initial_centre_.y - (initial_half_.y * 2.0f - height) * 0.5f;
    auto* solid = dynamic_cast<engine::CollisionObject*>(solid_.get());
    if (!solid || solid->shape_count() == 0) return;
    solid->set_shape(0, engine::Shape::box(engine::Vec3(initial_half_.x, height * 0.5f, initial_half_.z)));
    engine::Transform local = solid->shape_entry(0).local;
    local.origin = centre_;
    solid->set_shape_transform(0, local);
}

void OriginalIceThaw::physics_process(double delta) {
    if (!configured_) return;
    // Before the melt the clip advances only with heat; afterwards it runs on by itself up to
    // duration.
    if (melted) {
        animation_time = std::min(duration, animation_time + delta);
    } else if (pending_heat > 0.0) {
        heat_time += pending_heat;
        animation_time += pending_heat;
        if (heat_time >= MELT_SECONDS) {
            melted = true;
            set_collision(false);
            thawed.emit();
        }
    }
    // Heat counts for one step only, so a dryer has to call on_heat again for the next.
    pending_heat = 0.0;
    if (heat_time > 0.0 || melted) {
        pose(animation_time >= duration ? MELTED_CLIP : MELTING_CLIP, animation_time);
        const float full = initial_half_.y * 2.0f;
        // A full height of 2 with 0.25 s of heat gives 1.5; at 1 s the result would be 0, so
        // MIN_HEIGHT holds it at 0.02.
        apply_size(std::max(MIN_HEIGHT, full * (1.0f - float(std::clamp(heat_time, 0.0, 1.0)))));
    }
}

void OriginalIceThaw::reset_frozen() {
    heat_time = animation_time = pending_heat = 0.0;
    melted = false;
    if (!configured_) return;
    set_collision(true);
    apply_size(initial_half_.y * 2.0f);
    pose(FROZEN_CLIP, 0.0);
}

void OriginalIceThaw::restore_state(const nlohmann::json& record) {
    // Resetting first means that a missing or malformed record ends as frozen.
    reset_frozen();
    const auto it = record.is_object() ? record.find("melted") : record.end();
    if (it == record.end() || !it->is_boolean() || !it->get<bool>()) return;
    melted = true;
    // These values make the next physics step choose the melted clip and shrink the box to
    // MIN_HEIGHT.
    heat_time = MELT_SECONDS;
    animation_time = duration;
    if (!configured_) return;
    set_collision(false);
    pose(MELTED_CLIP, 0.0);
}

}  // namespace woolbane
