#pragma once
// CameraShotMaker: the camera assists' maker of fixed shots for CameraShotFactory: a SWITCH request
// gets an OriginalSwitchCamera, a LAUNCH request an OriginalLaunchCamera; a request whose record makes
// no shot gets none.
#include <memory>

#include "contracts/camera_shot_factory.h"

namespace woolbane {

struct CameraShotMaker {
    static std::unique_ptr<engine::Node> make(const CameraShotRequest& request);
};

}  // namespace woolbane
