// CostumeChangePuff: the change's smoke, facing the view, gone with the staged action.
#include "items/costume_change_puff.h"

#include "contracts/wolf_body.h"
#include "engine/render/camera.h"
#include "engine/render/render_scene.h"
#include "engine/scene/world3d.h"
#include "models/original_cinematic_actor.h"

namespace woolbane {

CostumeChangePuff::CostumeChangePuff(std::string name) : engine::Node3D(std::move(name)) {
    set_process_priority(PROCESS_PRIORITY);
}

// Null when the model is gone or is of another type, so callers have to test it.
OriginalCinematicActor* CostumeChangePuff::model() const { return dynamic_cast<OriginalCinematicActor*>(model_.get()); }

void CostumeChangePuff::on_enter_tree() {
    engine::Node3D::on_enter_tree();
    // Entering the tree again keeps the model already made.
    if (model_) return;
    std::unique_ptr<engine::Node> made = OriginalCinematicActor::instantiate_model(MODEL_SCENE);
    made->set_name(MODEL_NAME);
    if (auto* actor = dynamic_cast<OriginalCinematicActor*>(made.get())) {
        // The change's stages pose it; it never plays by itself.
        actor->idle_clip.clear();
        actor->set_process(false);
    }
    model_ = add_child(std::move(made));
    // Must follow add_child, because pose reaches the actor through model_. It sets the first
    // frame of the appearance.
    pose(APPEAR, 0.0);
}

void CostumeChangePuff::pose(const std::string& clip, double time) {
    // Without an actor this does nothing. The build comes before the sampling, so there is a model
    // to pose.
    if (OriginalCinematicActor* actor = model()) {
        actor->build();
        actor->sample_animation(clip, time);
    }
}

void CostumeChangePuff::process(double) {
    const auto* wolf = dynamic_cast<const WolfBody*>(parent());
    // The puff lives only as a child of a wolf whose actions are busy. It is hidden at once, as
    // the freeing is merely queued.
    if (!wolf || !wolf->companions().actions_busy()) {
        set_visible(false);
        queue_free();
        return;
    }
    engine::World3D* space = world();
    engine::RenderScene* scene = space ? space->find_ext<engine::RenderScene>() : nullptr;
    // Takes the camera's basis but keeps its own position, so it faces the view wherever it
    // stands. Without a world, scene or camera the last orientation stays.
    if (engine::Camera* camera = scene ? scene->current_camera() : nullptr)
        set_global_transform(engine::Transform(camera->global_transform().basis, global_position()));
}

}  // namespace woolbane
