/*
 * Builds a fixed-position camera that keeps turning towards a flying body and lends it the view
 * for a while. make checks the request and fills in the shot; entering the tree remembers the
 * current camera and takes the view; update_view re-aims it; close_shot hands the view back. The
 * order matters, since the earlier camera can only be remembered before this one becomes current.
 */
#include "cinematics/original_catapult_camera.h"

#include "cinematics/wolf_camera_rig.h"
#include "contracts/wolf_body.h"
#include "data/game_space.h"
#include "engine/io/json_access.h"

namespace woolbane {

OriginalCatapultCamera::OriginalCatapultCamera() : engine::Camera(CAMERA_NAME) {}

std::unique_ptr<OriginalCatapultCamera> OriginalCatapultCamera::make(const CameraShotRequest& request) {
    if (!request.definition || !request.player) return nullptr;
    const nlohmann::json& record = *request.definition;
    if (!record.is_object() || !record.contains("eye") || !record.contains("focal")) return nullptr;
    const std::optional<engine::Vec3> raw_eye = GameSpace::vector_from_json(record["eye"]);
    const std::optional<double> focal = engine::JsonAccess::as_number(record["focal"]);
    // A focal of 0 or below has no usable field of view, so it is refused before the conversion.
    if (!raw_eye || !focal || !std::isfinite(*focal) || *focal <= 0.0) return nullptr;
    auto shot = std::make_unique<OriginalCatapultCamera>();
    shot->eye = GameSpace::original_point(*raw_eye) + request.offset;
    shot->view_fov = GameSpace::fov_from_focal(float(*focal));
    shot->player = engine::WeakRef<engine::Node>(request.player);
    // The subject is optional: without one the shot still takes the view but keeps its initial
    // orientation.
    if (request.subject) shot->subject = engine::WeakRef<engine::Node>(request.subject);
    return shot;
}

void OriginalCatapultCamera::on_enter_tree() {
    engine::Camera::on_enter_tree();
    // Entering the tree again must not take the view a second time or replace the remembered
    // camera.
    if (entered_) return;
    entered_ = true;
    previous_ = engine::WeakRef<engine::Camera>(WolfCameraRig::of(dynamic_cast<WolfBody*>(player.get())).current_camera());
    set_global_transform(engine::Transform(engine::Basis(1.0f), eye));
    set_fov(view_fov);
    // Aims before becoming current, so the view never starts unaimed.
    update_view();
    make_current();
}

void OriginalCatapultCamera::update_view() {
    const auto* body = dynamic_cast<const engine::Node3D*>(subject.get());
    if (!body || closed_) return;
    const engine::Vec3 target = body->global_position() + engine::Vec3(0.0f, AIM_LIFT, 0.0f);
    const engine::Vec3 from = global_position();
    // A target this close gives no dependable direction to normalise, so the last orientation
    // stays.
    if (glm::length(target - from) <= AIM_MIN_DISTANCE) return;
    // Straight above or below: look along the line with another up.
    const engine::Vec3 dir = glm::normalize(target - from);
    look_at(target, std::fabs(dir.y) > 0.999f ? engine::Vec3(0, 0, -1) : engine::Vec3(0, 1, 0));
}

void OriginalCatapultCamera::close_shot() {
    if (closed_) return;
    closed_ = true;
    WolfCameraRig::of(dynamic_cast<WolfBody*>(player.get())).give_back_view(this, previous_.get());
}

void OriginalCatapultCamera::on_exit_tree() {
    // Runs before the base class leaves the tree; after an earlier close it does nothing.
    close_shot();
    engine::Camera::on_exit_tree();
}

}  // namespace woolbane
