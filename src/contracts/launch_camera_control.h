#pragma once
// LaunchCameraControl: what the pause menu does with a launch camera shot (a member of the group
// "original_launch_camera"): it reads how long the shot has run and ends it when Escape is pressed
// after the first second. The launch shot derives from it; callers find it with dynamic_cast on the
// group's first member.
namespace woolbane {

class LaunchCameraControl {
public:
    static constexpr const char* GROUP = "original_launch_camera";
    virtual ~LaunchCameraControl() = default;
    // Seconds since the shot began.
    virtual double shot_elapsed() const = 0;
    // Ends the shot (once).
    virtual void close() = 0;
};

}  // namespace woolbane
