#pragma once
// RockCrushTarget: what a falling or shattering rock calls on what it lands on besides the wolf (the
// guard): `rock` is the rock's node; the answer tells whether the crush took.
namespace engine { class Node; }

namespace woolbane {

class RockCrushTarget {
public:
    virtual ~RockCrushTarget() = default;
    virtual bool on_rock_crush(engine::Node* rock) = 0;
};

}  // namespace woolbane
