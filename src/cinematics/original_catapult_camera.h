#pragma once
// OriginalCatapultCamera: a catapult's flight shot, the camera "ShotCamera". Made (by CameraShotMaker)
// from a CATAPULT request: the record's `eye` (raw centimetres, moved by the request's offset) and
// `focal` (a vertical field of view of 2 atan(384 / focal)), the wolf and the body that flies. A record
// without an eye of three numbers or a focal above 0 makes no shot.
//
// Entering: remembers the current camera, stands at the eye, looks at the body and becomes current.
// update_view (every step of the flight, called by the catapult): looks at the body 0.35 m above its
// origin, unless the eye is within 0.1 m of that point.
// close_shot (the catapult's, just before it frees the shot, or on leaving the level): while the shot
// is still the view, the remembered camera, or else the wolf's own, becomes current again.
#include <memory>

#include "contracts/camera_shot_factory.h"
#include "engine/render/camera.h"

namespace woolbane {

class OriginalCatapultCamera : public engine::Camera, public CameraShot {
public:
    static constexpr const char* TYPE_NAME = "OriginalCatapultCamera";
    static constexpr const char* CAMERA_NAME = "ShotCamera";
    static constexpr float AIM_LIFT = 0.35f;      // looks this far above the body's origin
    static constexpr float AIM_MIN_DISTANCE = 0.1f;

    OriginalCatapultCamera();
    const char* type_name() const override { return TYPE_NAME; }

    // The shot for a CATAPULT request; none when its record makes no shot or there is no wolf.
    static std::unique_ptr<OriginalCatapultCamera> make(const CameraShotRequest& request);

    engine::Vec3 eye{0.0f};   // world metres
    float view_fov = 0.0f;    // degrees
    engine::WeakRef<engine::Node> player;
    engine::WeakRef<engine::Node> subject;

    // CameraShot
    void update_view() override;
    void close_shot() override;

    bool closed() const { return closed_; }

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;

private:
    engine::WeakRef<engine::Camera> previous_;
    bool entered_ = false;
    bool closed_ = false;
};

}  // namespace woolbane
