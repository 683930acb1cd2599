#pragma once
// OriginalCraneCamera: the fixed shot while a frozen river's crane lifts the wolf out. Made (by
// CameraShotMaker) from a CRANE request with its camera shot record and the wolf.
//
// Entering: places its camera by the record and blends the view to it from the current camera over
// 0.8 s. Closed by the river (when the crane's cycle ends or the wolf respawns), just before it frees
// the shot: blends from it back to the wolf's own camera over 0.9 s.
#include <memory>

#include "cinematics/camera_shot_record.h"
#include "contracts/camera_shot_factory.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"

namespace woolbane {

class OriginalCraneCamera : public engine::Node, public CameraShot {
public:
    static constexpr const char* TYPE_NAME = "OriginalCraneCamera";
    static constexpr const char* CAMERA_NAME = "CraneCamera";
    static constexpr double BLEND_IN_SECONDS = 0.8;
    static constexpr double BLEND_OUT_SECONDS = 0.9;

    OriginalCraneCamera();
    const char* type_name() const override { return TYPE_NAME; }

    // The shot for a CRANE request; none when its record makes no shot or there is no wolf.
    static std::unique_ptr<OriginalCraneCamera> make(const CameraShotRequest& request);

    CameraShotRecord definition;
    engine::WeakRef<engine::Node> player;

    // Blends the view back to the wolf's camera (once).
    void close_shot() override;

protected:
    void on_enter_tree() override;

private:
    engine::WeakRef<engine::Camera> camera_;
    bool entered_ = false, closed_ = false;
};

}  // namespace woolbane
