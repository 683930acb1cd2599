#pragma once
// OriginalLaunchCamera: the fixed shot that holds while the wolf or a launched body flies from a
// seesaw, or while a falling stone drops. Made (by CameraShotMaker) with its settings, a camera shot
// record, the wolf and no_freeze, before it enters the level.
//
// Entering: joins "original_launch_camera", remembers the current camera and the wolf's launch lock,
// sets that lock unless no_freeze, places its camera by the record and makes it current; the wolf's
// respawn closes it.
// Every frame (step): closes with the assists off or the wolf dying; a tracked body other than the
// wolf closes it once it has flown and landed (after at least MIN_SECONDS); else it closes once it
// followed a wolf launch and the wolf stands again on the floor at rest. After MIN_SECONDS a fresh
// "action", "cancel" or "jump" press that nothing else took closes it too.
// close(): once; gives the view back (the remembered camera, else the wolf's), puts the lock back and
// removes the shot.
#include <string>

#include <nlohmann/json.hpp>

#include "cinematics/camera_shot_record.h"
#include "contracts/camera_shot_factory.h"
#include "contracts/launch_camera_control.h"
#include "contracts/seesaw_manager.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "engine/scene/signal.h"

namespace woolbane {

class WolfBody;

class OriginalLaunchCamera : public engine::Node, public CameraShot, public LaunchCameraShot, public LaunchCameraControl {
public:
    static constexpr const char* TYPE_NAME = "OriginalLaunchCamera";
    static constexpr const char* GROUP = "original_launch_camera";
    static constexpr const char* CAMERA_NAME = "LaunchCamera";
    static constexpr double MIN_SECONDS = 1.0;   // no key and no landing ends the shot before this
    static constexpr const char* CLOSE_ACTIONS[] = {"action", "cancel", "jump"};

    OriginalLaunchCamera();
    ~OriginalLaunchCamera() override;
    const char* type_name() const override { return TYPE_NAME; }

    // The shot for a LAUNCH request; none when its record makes no shot or there is no wolf.
    static std::unique_ptr<OriginalLaunchCamera> make(const CameraShotRequest& request);

    // Settings, given before it enters the level.
    CameraShotRecord definition;
    engine::WeakRef<engine::Node> player;
    bool no_freeze = false;

    // State, read and written by the level environment and the pause menu.
    double elapsed = 0.0;
    bool following_player_launch = false;
    bool is_closed = false;

    void track_subject(engine::Node& subject) override;
    void close() override;

    // LaunchCameraControl
    double shot_elapsed() const override { return elapsed; }

    // LaunchCameraShot
    bool closed() const override { return is_closed; }
    void set_following_player_launch(bool on) override { following_player_launch = on; }

    // One frame of the shot's rules (called by process).
    void step(double delta);
    engine::Camera* camera() const { return camera_.get(); }

protected:
    void on_enter_tree() override;
    void process(double delta) override;
    void on_unhandled_input(engine::InputEvent& event) override;
    void on_exit_tree() override;

private:
    WolfBody* wolf() const;
    bool subject_in_flight() const;
    bool wolf_at_rest() const;

    engine::WeakRef<engine::Camera> camera_;
    engine::WeakRef<engine::Camera> previous_;
    engine::WeakRef<engine::Node> subject_;
    bool has_subject_ = false;
    bool subject_seen_flying_ = false;
    bool previous_lock_ = false;
    bool entered_ = false;
    engine::Connection respawn_;
};

}  // namespace woolbane
