#pragma once
// CatapultRecord: the checks of the records of catapults.json (matched to their entities by `res`): a
// catapult needs three `trajectory` points of three numbers, three `arm_lengths` and a `model_boxes`
// entry flagged as the bucket (flags bit value 1) with a readable box; a small rock needs a readable
// `boxes` entry 0. The level build makes the plain model for a record that fails them.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "data/game_space.h"

namespace woolbane {

class CatapultRecord {
public:
    CatapultRecord() = delete;

    static constexpr int TRAJECTORY_POINTS = 3;
    static constexpr int ARM_SEGMENTS = 3;
    static constexpr int64_t BUCKET_FLAG = 1;

    // "" when the record can be built, else the name of the first field at fault.
    static std::string catapult_fault(const nlohmann::json& record);
    static std::string small_rock_fault(const nlohmann::json& record);
    // The bucket's box: the last `model_boxes` entry whose flags have bit value 1.
    static std::optional<GameSpace::WorldBox> bucket_box(const nlohmann::json& record);
    // A small rock's extent: its `boxes` entry 0.
    static std::optional<GameSpace::WorldBox> rock_box(const nlohmann::json& record);
};

}  // namespace woolbane
