/*
 * Polls once per update_view call whether the view belongs to the wolf's camera or to one fixed
 * camera, and keeps the answer in two flags. `active_` says that this shot took the view and still
 * owes it back; `interrupted_` bars it from taking the view again. Taking the view saves the
 * wolf's camera and arm rotation, and close() is the one place that clears `active_` and puts the
 * rotation back.
 */
#include "cinematics/original_switch_camera.h"

#include "cinematics/wolf_camera_rig.h"
#include "contracts/pressure_plate.h"
#include "contracts/wolf_body.h"
#include "engine/scene/scene_tree.h"
#include "text/game_localization.h"

namespace woolbane {

OriginalSwitchCamera::OriginalSwitchCamera() : engine::Node(NODE_NAME) {}
OriginalSwitchCamera::~OriginalSwitchCamera() = default;

std::unique_ptr<OriginalSwitchCamera> OriginalSwitchCamera::make(const CameraShotRequest& request) {
    if (!request.definition || !request.button) return nullptr;
    const std::optional<CameraShotRecord> record = CameraShotRecord::read(*request.definition);
    if (!record) return nullptr;
    auto shot = std::make_unique<OriginalSwitchCamera>();
    shot->definition = *record;
    shot->button = engine::WeakRef<engine::Node>(request.button);
    return shot;
}

void OriginalSwitchCamera::on_enter_tree() {
    // The flag is not reset on exit, so entering the tree again adds no second camera and no
    // second respawn connection.
    if (entered_) return;
    entered_ = true;
    engine::Node* first = tree() ? tree()->first_in_group(WolfContract::GROUP) : nullptr;
    wolf_ = engine::WeakRef<engine::Node>(first);
    if (auto* w = dynamic_cast<WolfBody*>(first)) w->respawned().connect(this, [this] { close(); });
    auto made = std::make_unique<engine::Camera>(CAMERA_NAME);
    camera_ = engine::WeakRef<engine::Camera>(static_cast<engine::Camera*>(add_child(std::move(made))));
    definition.place(*camera_.get());
}

void OriginalSwitchCamera::on_exit_tree() { close(); }

bool OriginalSwitchCamera::occupied() const {
    const auto* plate = dynamic_cast<const PressurePlate*>(button.get());
    engine::Node* wolf = wolf_.get();
    // A plate pressed by something other than this wolf does not count.
    return plate && wolf && plate->plate_pressed() && plate->plate_occupied_by(*wolf);
}

// A missing wolf counts as unavailable.
bool OriginalSwitchCamera::unavailable() const {
    const auto* w = dynamic_cast<const WolfBody*>(wolf_.get());
    return !GameLocalization::camera_assists_enabled() || !w || w->cinematic_controls_locked() ||
           w->launch_controls_locked() || w->fade_remaining() > 0.0f || w->is_dying();
}

void OriginalSwitchCamera::update_view() {
    auto* w = dynamic_cast<WolfBody*>(wolf_.get());
    if (!w) return;
    const WolfCameraRig rig = WolfCameraRig::of(w);
    // A shot that interrupted this one gives its view back to the camera it found, the gate's: the
    // gate's camera would then hold the view with nothing left to end it. It goes back to the wolf.
    if (engine::Camera* gate = camera_.get(); !active_ && gate && gate->is_current()) rig.restore_view(previous_.get());
    if (!occupied()) {
        close();
        // Only stepping off clears the interruption. The unavailable exit below keeps it, so a
        // shot closed there without one can resume while the wolf still stands on the plate.
        interrupted_ = false;
        return;
    }
    if (unavailable()) {
        close();
        return;
    }
    engine::Camera* camera = camera_.get();
    if (!camera) return;
    // The shot keeps its place while the button (its parent) sinks and rises.
    camera->set_global_transform(definition.transform());
    if (active_) {
        if (!camera->is_current()) {
            interrupted_ = true;
            // The camera is no longer current here, so close() restores the arm but leaves the
            // view with the camera that took it.
            close();
        }
        return;
    }
    if (interrupted_ || !rig.camera || !rig.camera->is_current()) return;
    previous_ = engine::WeakRef<engine::Camera>(rig.camera);
    if (rig.arm) saved_arm_rotation_ = rig.arm->rotation();
    active_ = true;
    camera->make_current();
}

void OriginalSwitchCamera::close() {
    // Makes repeated calls harmless: respawn, tree exit and update_view may each close the same
    // shot.
    if (!active_) return;
    active_ = false;
    const WolfCameraRig rig = WolfCameraRig::of(dynamic_cast<WolfBody*>(wolf_.get()));
    if (rig.arm) rig.arm->set_rotation(saved_arm_rotation_);
    engine::Camera* camera = camera_.get();
    // Once the camera has left the tree it may no longer be current; the view is then restored
    // only if no other camera holds it.
    if (camera && camera->is_current()) rig.restore_view(previous_.get());
    else if (camera && !camera->is_inside_tree() && !rig.current_camera()) rig.restore_view(previous_.get());
}

}  // namespace woolbane
