#pragma once
// StudioPedestalContract: a pedestal of the studio's bonus gallery (a member of "studio_pedestals"),
// which may hold the camera on itself; closing the pause menu gives the camera back.
namespace woolbane {

class StudioPedestalContract {
public:
    static constexpr const char* GROUP = "studio_pedestals";
    virtual ~StudioPedestalContract() = default;
    virtual void release_camera() = 0;
};

}  // namespace woolbane
