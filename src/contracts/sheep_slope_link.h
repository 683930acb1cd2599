#pragma once
// SheepSlopeLink: what a sheep calls, in its physics step, on the slope zones under its level root
// (members of GROUP, whom the wolf's chain offers its step too). True when the zone moved the sheep
// in this step; the sheep then does nothing else in it.
namespace engine { class Node; }

namespace woolbane {

class SheepSlopeLink {
public:
    static constexpr const char* GROUP = "original_slopes";

    virtual ~SheepSlopeLink() = default;
    virtual bool step_sheep(engine::Node& sheep, double delta) = 0;
};

}  // namespace woolbane
