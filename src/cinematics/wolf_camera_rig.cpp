/*
 * Gathers raw pointers to the wolf, its follow camera and arm in one lookup, and uses them to hand
 * the view back when a shot ends.
 */
#include "cinematics/wolf_camera_rig.h"

#include "contracts/wolf_body.h"
#include "engine/physics/character_body.h"
#include "engine/render/render_scene.h"
#include "engine/scene/scene_tree.h"

namespace woolbane {

WolfCameraRig WolfCameraRig::find(const engine::Node& from) {
    engine::SceneTree* tree = from.tree();
    return of(tree ? dynamic_cast<WolfBody*>(tree->first_in_group(WolfContract::GROUP)) : nullptr);
}

WolfCameraRig WolfCameraRig::of(WolfBody* wolf) {
    WolfCameraRig rig;
    rig.wolf = wolf;
    if (!wolf) return rig;
    rig.camera = wolf->follow_camera();
    // The arm stays null when the camera's parent is another kind of node, and complete() is then
    // false.
    if (rig.camera) rig.arm = dynamic_cast<engine::SpringArm*>(rig.camera->parent());
    return rig;
}

engine::Camera* WolfCameraRig::current_camera() const {
    if (!wolf) return nullptr;
    engine::World3D* world = wolf->body().world();
    auto* scene = world ? world->find_ext<engine::RenderScene>() : nullptr;
    return scene ? scene->current_camera() : nullptr;
}

void WolfCameraRig::restore_view(engine::Camera* previous) const {
    if (previous) previous->make_current();
    else if (camera) camera->make_current();
}

void WolfCameraRig::give_back_view(engine::Camera* shot, engine::Camera* previous) const {
    engine::Camera* current = current_camera();
    // A third camera that took the view meanwhile keeps it; with no current camera the restore
    // goes ahead.
    if (current && current != shot) return;
    // Passing the ending shot on would make it current again, so null selects the wolf's camera
    // instead.
    restore_view(previous != shot ? previous : nullptr);
}

}  // namespace woolbane
