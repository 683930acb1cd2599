#pragma once
// SharkRecord: a shark's record of sharks.json (`sharks`, matched by `res`), checked field by field.
// Any bad field refuses the whole record, with one warning naming the data and the field.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/game_space.h"

namespace woolbane {

struct SharkRecord {
    static constexpr int SKIPPED_BOX_FLAG = 1;
    static constexpr double MAX_METRES = 1.0e5;
    static constexpr double MAX_SECONDS = 3600.0;

    struct Box {
        GameSpace::WorldBox box;   // in the shark's own space
        int flags = 0;
    };

    int64_t res = -1;
    std::string directory;
    std::vector<Box> boxes;
    std::vector<std::string> bubble_frames;
    std::vector<std::string> ripple_frames;
    std::vector<engine::Vec3> route;            // raw points
    nlohmann::json zones = nlohmann::json::array();
    double detection_distance = 0.0;
    double detect_height = 0.0;
    double bite_distance = 0.0;
    double aim_seconds = 0.0;
    double lunge_speed = 0.0;
    double patrol_speed = 0.0;
    double corner_entry_distance = 0.0;
    double corner_blend_distance = 0.0;
    bool watch_over_cave = false;

    static std::optional<SharkRecord> parse(const nlohmann::json& record, const std::string& source);
};

}  // namespace woolbane
