#pragma once
// The records of a level's data folder that the level root reads itself: the level manifest and the
// entity records, validated field by field from data/manifest.json and data/entities.json.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace woolbane {

struct ModelEntry {
    std::string directory;   // the model folder
    std::string idle;        // a clip name, or "" for the rest pose
};

struct LevelManifest {
    std::string level;                                 // "lvl_%02d"
    std::map<std::string, ModelEntry, std::less<>> models;   // keyed by the model resource number as text
    engine::Vec3 spawn_pos{0.0f};                      // export space
    engine::Vec3 spawn_rot{0.0f};                      // 4096ths of a turn; only [1] (yaw) is used
    int64_t collision_triangles = 0;                   // only printed
};

struct EntityRecord {
    int class_id = 0;
    std::string class_name;
    int64_t model_res = 0;
    int64_t res = 0;
    engine::Vec3 pos{0.0f};     // export space
    engine::Vec3 rot{0.0f};     // 4096ths of a turn
    nlohmann::json source = nlohmann::json::object();  // the whole record as read, for the objects built from it

    // The record's `props`, keyed "0x0", "0x4", ...; an empty object when it has none.
    const nlohmann::json& props() const;
    // "%s_%d" from class_name and res: the name of the object built from this record.
    std::string node_name() const;
};

}  // namespace woolbane
