#pragma once
// CrushingRockContract: what the wolf uses of a rock that crushes it: the height of the rock's
// underside, below which the dying wolf is held. The rock node derives from it.
namespace woolbane {

class CrushingRockContract {
public:
    virtual ~CrushingRockContract() = default;
    virtual float bottom() const = 0;
};

}  // namespace woolbane
