#pragma once
// OriginalDulo: Dulo, the sheepdog that guards a level. For now it holds the zone-box test that the
// whole game shares: whether a world point lies in any box of a zone list from the level data.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"

namespace woolbane {

class OriginalDulo {
public:
    // True when any raw box {min, max} of the list holds the world point, all bounds inclusive. With
    // height false only x and z are tested (the box is a column of unbounded height). An empty list,
    // a value that is not a list, and records that are not well-formed boxes hold no point.
    static bool contains(const engine::Vec3& point, const nlohmann::json& boxes, bool height = true);
};

}  // namespace woolbane
