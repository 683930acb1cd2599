#pragma once
// MobilePlatformCheckpoint: what the level snapshot keeps of a platform that travels along a path (a
// member of "mobile_platforms"): how far along it stands. Found with dynamic_cast.
namespace woolbane {

class MobilePlatformCheckpoint {
public:
    static constexpr const char* LIST_GROUP = "mobile_platforms";
    virtual ~MobilePlatformCheckpoint() = default;
    virtual float distance_along_path() const = 0;
    virtual void set_distance(float distance) = 0;
};

}  // namespace woolbane
