#pragma once
// SeesawRecord: one seesaw board's data, checked once when its manager builds it. The resource id,
// the model folder, the pivot (exported metres), the yaw that only picks the board's axis, the board
// box (element 0 of "boxes", required), the flag bits and tilt limits of "props", the ejection box,
// trajectory and launch camera of each side (index 0 the negative side, 1 the positive one; missing,
// null, short or malformed entries count as none) and free tilting.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/game_space.h"
#include "engine/core/math.h"

namespace engine { class CappedWarnings; }

namespace woolbane {

struct SeesawRecord {
    static constexpr int SLIDING_FLAG = 1;        // props "0x20": a tipped board makes bodies slide
    static constexpr int CAMERA_FREE_FLAG = 2;    // props "0x20": launch cameras leave the controls free

    int64_t res = 0;
    std::string directory;
    engine::Vec3 pos{0.0f};                // exported axes, metres
    double yaw_degrees = 0.0;              // rot_deg[1]
    GameSpace::WorldBox board_box;         // the world box of boxes[0], relative to the pivot
    int64_t flags = 0;                     // props "0x20"
    double negative_limit_degrees = 0.0;   // props "0x24"
    double positive_limit_degrees = 0.0;   // props "0x28"
    std::array<std::optional<GameSpace::WorldBox>, 2> ejection_boxes;
    std::array<std::optional<std::vector<engine::Vec3>>, 2> trajectories;   // three raw points each
    std::array<nlohmann::json, 2> launch_cameras;                             // null when none
    bool free_tilt = false;

    // The record of one board; none, with one warning naming `source` and the field, when it lacks a
    // usable resource id, pivot or board box. Faults of the optional fields are warned and count as
    // none (limits as 0).
    static std::optional<SeesawRecord> read(const nlohmann::json& record, const std::string& source,
                                            engine::CappedWarnings& warnings);
    // `overlay`'s keys over `base`'s, its values winning (one level deep: a key replaces the whole value).
    static nlohmann::json merged(nlohmann::json base, const nlohmann::json& overlay);
};

}  // namespace woolbane
