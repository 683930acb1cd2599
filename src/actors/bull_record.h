#pragma once
// BullRecord: a bull's record of wildlife.json (`bulls`, matched by `res`), checked field by field. Any
// bad field refuses the whole record, with one warning naming the data and the field.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/game_space.h"

namespace woolbane {

struct BullRecord {
    static constexpr int SKIPPED_BOX_FLAG = 1;      // a collision box with this flag makes no shape
    static constexpr double MAX_METRES = 1.0e5;
    static constexpr double MAX_SECONDS = 3600.0;
    static constexpr double MAX_PERCENT = 1.0e6;

    struct Box {
        GameSpace::WorldBox box;   // in the bull's own space
        int flags = 0;
    };

    int64_t res = -1;
    std::string directory;                  // the model folder; its scene "worn" is the bull's model
    std::vector<Box> boxes;                 // collision boxes (optional)
    std::vector<std::string> dust_frames;   // textures of the dust puffs (optional)
    bool asleep = false;
    double wake_speed_pct = 100.0;
    double close_wake_distance = 0.0;
    nlohmann::json activation_boxes = nlohmann::json::array();   // zone lists, whole boxes
    nlohmann::json movement_boxes = nlohmann::json::array();
    nlohmann::json no_return_boxes = nlohmann::json::array();    // optional
    double hit_distance = 0.0;
    double retarget_seconds = 0.0;
    double charge_speed = 0.0;
    double hit_recovery_seconds = 0.0;

    // None, with one warning naming `source` and the first bad field, when any field is bad.
    static std::optional<BullRecord> parse(const nlohmann::json& record, const std::string& source);
};

}  // namespace woolbane
