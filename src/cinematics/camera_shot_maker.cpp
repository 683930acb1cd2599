/*
 * Picks the builder class by the request's kind and passes its result straight back, so the caller
 * owns the node and must be ready for null.
 */
#include "cinematics/camera_shot_maker.h"

#include "cinematics/original_catapult_camera.h"
#include "cinematics/original_crane_camera.h"
#include "cinematics/original_launch_camera.h"
#include "cinematics/original_switch_camera.h"

namespace woolbane {

std::unique_ptr<engine::Node> CameraShotMaker::make(const CameraShotRequest& request) {
    switch (request.kind) {
    case CameraShotRequest::Kind::SWITCH: return OriginalSwitchCamera::make(request);
    case CameraShotRequest::Kind::LAUNCH: return OriginalLaunchCamera::make(request);
    case CameraShotRequest::Kind::CRANE: return OriginalCraneCamera::make(request);
    case CameraShotRequest::Kind::CATAPULT: return OriginalCatapultCamera::make(request);
    }
    // Each case returns, so this is reached only by a kind value outside the four.
    return nullptr;
}

}  // namespace woolbane
