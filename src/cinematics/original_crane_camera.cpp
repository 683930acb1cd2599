// The crane's shot: its camera, the blend in and the blend back to the wolf.
#include "cinematics/original_crane_camera.h"

#include "cinematics/sequence_camera_return.h"
#include "cinematics/wolf_camera_rig.h"
#include "contracts/wolf_body.h"

namespace woolbane {

OriginalCraneCamera::OriginalCraneCamera() : engine::Node("OriginalCraneCamera") {}

// Returns null without a definition, a wolf or a readable record. The camera itself is not made
// until the shot enters the tree.
std::unique_ptr<OriginalCraneCamera> OriginalCraneCamera::make(const CameraShotRequest& request) {
    if (!request.definition || !request.player) return nullptr;
    const std::optional<CameraShotRecord> record = CameraShotRecord::read(*request.definition);
    if (!record) return nullptr;
    auto shot = std::make_unique<OriginalCraneCamera>();
    shot->definition = *record;
    shot->player = engine::WeakRef<engine::Node>(request.player);
    return shot;
}

void OriginalCraneCamera::on_enter_tree() {
    engine::Node::on_enter_tree();
    if (entered_) return;
    entered_ = true;
    const WolfCameraRig rig = WolfCameraRig::of(dynamic_cast<WolfBody*>(player.get()));
    // Read before the new camera exists, so the blend starts from the view the player had.
    engine::Camera* previous = rig.current_camera();
    auto made = std::make_unique<engine::Camera>(CAMERA_NAME);
    // The node owns the camera as its child, and the weak reference only lets close_shot find it
    // again.
    camera_ = engine::WeakRef<engine::Camera>(static_cast<engine::Camera*>(add_child(std::move(made))));
    definition.place(*camera_.get());
    // The blend is started on the parent, not on this node. Without a parent the view cuts
    // straight to the crane camera.
    if (engine::Node* holder = parent()) SequenceCameraReturn::start(holder, previous, camera_.get(), BLEND_IN_SECONDS);
    else camera_->make_current();
}

// Again uses the parent as holder, because this shot is freed right after closing. If the parent
// or the wolf's camera is missing, the view is restored without a blend.
void OriginalCraneCamera::close_shot() {
    if (closed_) return;
    closed_ = true;
    const WolfCameraRig rig = WolfCameraRig::of(dynamic_cast<WolfBody*>(player.get()));
    if (engine::Node* holder = parent(); holder && rig.camera)
        SequenceCameraReturn::start(holder, camera_.get(), rig.camera, BLEND_OUT_SECONDS);
    else rig.restore_view(nullptr);
}

}  // namespace woolbane
