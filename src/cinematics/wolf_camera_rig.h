#pragma once
// WolfCameraRig: the wolf as the camera assists see it: the wolf (the first member of the group
// "player"), its follow camera and the arm that camera hangs on (the camera pivot: its rotation is
// the view direction, its local position the point looked at, its length the eye's distance), and
// whether the wolf is out of play for the assists (dying, or held by a movie or lesson).
#include "engine/render/camera.h"
#include "engine/render/spring_arm.h"

namespace engine { class Node; }

namespace woolbane {

class WolfBody;

struct WolfCameraRig {
    WolfBody* wolf = nullptr;
    engine::Camera* camera = nullptr;    // the wolf's own follow camera
    engine::SpringArm* arm = nullptr;

    // The rig of the wolf in `from`'s tree; its parts are null where missing.
    static WolfCameraRig find(const engine::Node& from);
    static WolfCameraRig of(WolfBody* wolf);
    bool complete() const { return wolf && camera && arm; }
    // The camera current in the wolf's world.
    engine::Camera* current_camera() const;
    // Makes `camera` current when it is alive, else the wolf's own camera.
    void restore_view(engine::Camera* camera) const;
    // A shot ends: while `shot` is still the view (or the view went with it), `previous` or else the
    // wolf's own camera becomes current.
    void give_back_view(engine::Camera* shot, engine::Camera* previous) const;
};

}  // namespace woolbane
