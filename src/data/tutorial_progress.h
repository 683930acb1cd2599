#pragma once
// TutorialProgress: the tutorial's progress through level 00 (its checkpoints, falling rocks and
// seesaw puzzle). For now it holds the single-box tests that the telescope, the rock sequence, the
// lessons, the race and the tutorial checkpoints share. A box is a raw box record {min, max} in
// centimetres with y down; a point is a world position in metres. They agree with the list test
// OriginalDulo::contains on a one-box list; a malformed box holds no point and has no centre.
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"

namespace woolbane {

class TutorialProgress {
public:
    // True when the point lies in the box's world box on all three axes, bounds included.
    static bool contains(const nlohmann::json& box, const engine::Vec3& point);
    // The same on x and z only: min.x * 0.01 <= x <= max.x * 0.01 and -max.z * 0.01 <= z <= -min.z * 0.01.
    static bool contains_xz(const nlohmann::json& box, const engine::Vec3& point);
    // original_point of the raw centre ((min + max) / 2 on each axis).
    static std::optional<engine::Vec3> center(const nlohmann::json& box);
};

}  // namespace woolbane
