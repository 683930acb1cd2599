#pragma once
// CameraShotFactory: where the mechanisms that open a fixed camera shot (a pressure button's switch
// camera, a falling stone's launch camera) ask for it. The camera assists install the maker; until a
// maker is installed no shot is made and the mechanisms run without one. A shot is a node its opener
// adds as its child and frees to close it; one that follows its button offers CameraShot.
#include <functional>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace engine { class Node; }

namespace woolbane {

class CameraShot {
public:
    virtual ~CameraShot() = default;
    // Called by the button every physics step, also while it is disabled.
    virtual void update_view() {}
    // Called by its opener just before it frees the shot, while the level still stands: a shot that
    // blends back to the wolf's camera starts that blend here.
    virtual void close_shot() {}
};

struct CameraShotRequest {
    // CRANE: a frozen river's crane lifting the wolf, blended in from the current view and back out to
    // the wolf's camera.
    // CATAPULT: a catapult's flight shot: a camera at the record's eye (moved by `offset`) that turns
    // to follow `subject` on every update_view, and gives the view back on close_shot.
    enum class Kind { SWITCH, LAUNCH, CRANE, CATAPULT };
    Kind kind = Kind::SWITCH;
    const nlohmann::json* definition = nullptr;   // the record's camera shot
    engine::Node* button = nullptr;               // SWITCH: the button it watches
    engine::Node* player = nullptr;               // LAUNCH, CRANE: the wolf
    bool no_freeze = false;                       // LAUNCH: the wolf keeps moving
    engine::Node* subject = nullptr;              // CATAPULT: the body in flight
    engine::Vec3 offset{0.0f};                    // CATAPULT: added to the record's eye
};

class CameraShotFactory {
public:
    using Maker = std::function<std::unique_ptr<engine::Node>(const CameraShotRequest&)>;

    static void install(Maker maker) { slot() = std::move(maker); }
    // The shot for `request`, or nullptr while nothing makes shots.
    static std::unique_ptr<engine::Node> make(const CameraShotRequest& request) {
        return slot() ? slot()(request) : nullptr;
    }

private:
    static Maker& slot() {
        static Maker maker;
        return maker;
    }
};

}  // namespace woolbane
