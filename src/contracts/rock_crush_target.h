#pragma once
// RockCrushTarget: what a falling rock or stone calls on the living things it lands on: the wolf (it
// dies crushed) and the guard (it is knocked out). A falling stone calls the guard on every step it
// lies in the crush zone and the wolf once a fall. The answer says whether the hit was taken (the wolf
// refuses while it is already dying or held by a cinematic). Callers find it with dynamic_cast.
namespace engine { class Node; }

namespace woolbane {

class RockCrushTarget {
public:
    virtual ~RockCrushTarget() = default;
    // `rock` is the falling rock or stone; it may offer CrushingRockContract (the height of its
    // underside, under which a crushed wolf is held).
    virtual bool on_rock_crush(engine::Node* rock) = 0;
};

}  // namespace woolbane
