// The dizzy stars: a model actor idling in its turning clip, placed on the wolf's body joint.
#include "effects/original_dizzy_effect.h"

#include "models/original_cinematic_actor.h"
#include "models/legacy_skin_renderer.h"

namespace woolbane {

// Keeps an animated model fixed to one joint of a skin while the effect is active. The model is
// loaded once, on first entering the tree, and stays hidden until start() poses, places and shows
// it. Nothing here runs per frame, so the owner calls update_attachment() again whenever the joint
// has moved.
OriginalDizzyEffect::OriginalDizzyEffect(std::string name) : engine::Node3D(std::move(name)) {}

OriginalCinematicActor* OriginalDizzyEffect::visual() const {
    return dynamic_cast<OriginalCinematicActor*>(visual_.get());
}

void OriginalDizzyEffect::on_enter_tree() {
    actor_ = parent();
    if (set_up_) return;
    set_up_ = true;
    auto model = OriginalCinematicActor::instantiate_model(std::string(MODEL_DIRECTORY) + "/worn");
    visual_ = add_child(std::move(model));
    if (OriginalCinematicActor* stars = visual()) stars->sample_animation(CLIP, 0.0, false);
    stop();
}

void OriginalDizzyEffect::start() {
    active_ = true;
    if (OriginalCinematicActor* stars = visual()) {
        stars->idle(CLIP);
        stars->sample_animation(CLIP, 0.0, true);
    }
    update_attachment();
    set_visible(true);
}

void OriginalDizzyEffect::stop() {
    active_ = false;
    if (OriginalCinematicActor* stars = visual()) stars->idle_clip.clear();
    set_visible(false);
}

void OriginalDizzyEffect::update_attachment() {
    if (!active_ || !skin_) return;
    const auto body = skin_->joint_world_transform(BODY_JOINT);
    if (!body) return;
    // The offset is multiplied on the right, so its 1.5 m run along the joint's own y axis and
    // tilt with the body.
    set_global_transform(*body * engine::Transform(engine::Basis(1.0f), OFFSET));
}

}  // namespace woolbane
