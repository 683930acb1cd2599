#pragma once
// SeesawManager: what a seesaw board needs of the object that builds and steps it (the level
// environment of the imported levels, the tutorial puzzle of the first level): whether it is flying
// the wolf now, the launch of a body the board throws (every body but a sheep, which the board throws
// itself), and the manager's data, whose "sounds" map holds the tilt sound under "264". A manager that
// can start the launch camera also offers LaunchCameraStarter, which the board probes.
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace engine { class Node; }

namespace woolbane {

class SeesawManager {
public:
    virtual ~SeesawManager() = default;
    virtual bool player_launching() const = 0;
    // Flies `actor` along `points` (a side's trajectory, three raw points).
    virtual void launch(engine::Node& actor, const std::vector<engine::Vec3>& points) = 0;
    virtual const nlohmann::json& seesaw_data() const = 0;
};

// The optional part of a seesaw manager: a camera shot for a launched body.
class LaunchCameraStarter {
public:
    virtual ~LaunchCameraStarter() = default;
    // `camera` is the side's camera shot record; `no_freeze` leaves the wolf's controls free.
    virtual void start_launch_camera(const nlohmann::json& camera, bool no_freeze, engine::Node& subject) = 0;
};

// A launch camera shot as the level environment drives it. The environment asks CameraShotFactory
// (camera_shot_factory.h) for a LAUNCH shot; none exist while nothing makes shots.
class LaunchCameraShot {
public:
    virtual ~LaunchCameraShot() = default;
    virtual bool closed() const = 0;
    virtual void track_subject(engine::Node& subject) = 0;
    // The shot follows the wolf's own flight.
    virtual void set_following_player_launch(bool on) = 0;
};

}  // namespace woolbane
