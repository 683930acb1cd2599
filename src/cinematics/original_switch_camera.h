#pragma once
// OriginalSwitchCamera: the fixed shot of a gate that holds while the wolf stands on the pressure
// button driving it. Made (by CameraShotMaker) for a button whose record holds a camera shot; the
// button adds it as its child and calls update_view every physics step.
//
// Entering: finds the wolf (the first of the group "player"), places "GateCamera" by the record
// without making it current; the wolf's respawn closes it.
// update_view(): its camera current while it is inactive (handed back by a shot that interrupted it)
// gives the view back to the wolf; the wolf off the plate closes it and forgets an interruption; unavailable (assists
// off, the wolf held by a movie or a launch, fading in or dying) closes it; active, another camera
// taking the view interrupts and closes it; inactive and not interrupted, with the wolf's own camera
// current, it saves the arm's rotation and takes the view.
// close(): only while active; the arm's rotation and the earlier view come back. Leaving the level
// closes it too.
#include <memory>

#include "cinematics/camera_shot_record.h"
#include "contracts/camera_shot_factory.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"

namespace woolbane {

class OriginalSwitchCamera : public engine::Node, public CameraShot {
public:
    static constexpr const char* TYPE_NAME = "OriginalSwitchCamera";
    static constexpr const char* NODE_NAME = "OriginalSwitchCamera";
    static constexpr const char* CAMERA_NAME = "GateCamera";

    OriginalSwitchCamera();
    ~OriginalSwitchCamera() override;
    const char* type_name() const override { return TYPE_NAME; }

    // The shot for a SWITCH request; none when its record makes no shot or no button is given.
    static std::unique_ptr<OriginalSwitchCamera> make(const CameraShotRequest& request);

    // Settings.
    CameraShotRecord definition;
    engine::WeakRef<engine::Node> button;

    void update_view() override;
    void close();

    bool active() const { return active_; }
    bool interrupted() const { return interrupted_; }
    engine::Camera* camera() const { return camera_.get(); }

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;

private:
    bool occupied() const;
    bool unavailable() const;

    engine::WeakRef<engine::Node> wolf_;
    engine::WeakRef<engine::Camera> camera_;
    engine::WeakRef<engine::Camera> previous_;
    engine::Vec3 saved_arm_rotation_{0.0f};
    bool active_ = false;
    bool interrupted_ = false;
    bool entered_ = false;
};

}  // namespace woolbane
