#pragma once
// WeightedPlatformCheckpoint: what the level snapshot keeps of a platform that sinks under a weight (a
// member of "weighted_platforms"): its height under the level root. Found with dynamic_cast.
namespace woolbane {

class WeightedPlatformCheckpoint {
public:
    static constexpr const char* LIST_GROUP = "weighted_platforms";
    virtual ~WeightedPlatformCheckpoint() = default;
    virtual float height() const = 0;
    virtual void set_height(float height) = 0;
};

}  // namespace woolbane
