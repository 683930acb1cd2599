/*
 * Reads the bucket box and the rock box out of JSON records and tests whether such records are
 * complete. Each fault function answers with the name of a failing field and calls the box reader
 * itself, so test and reading cannot disagree.
 */
#include "data/catapult_record.h"

namespace woolbane {

using nlohmann::json;

namespace {

bool numbers(const json& value, size_t count) {
    if (!value.is_array() || value.size() != count) return false;
    for (const json& v : value)
        if (!v.is_number()) return false;
    return true;
}

// Must come before each record[key] below: on a const json, operator[] with a missing key is
// undefined behaviour.
bool has(const json& record, const char* key) { return record.is_object() && record.contains(key); }

}  // namespace

std::optional<GameSpace::WorldBox> CatapultRecord::bucket_box(const json& record) {
    if (!has(record, "model_boxes") || !record["model_boxes"].is_array()) return std::nullopt;
    std::optional<GameSpace::WorldBox> found;
    for (const json& box : record["model_boxes"]) {
        if (!box.is_object() || !box.contains("flags") || !box["flags"].is_number_integer()) continue;
        if (!(box["flags"].get<int64_t>() & BUCKET_FLAG)) continue;
        // The loop runs on, so of several flagged boxes the last one decides.
        found = GameSpace::original_box(box);
    }
    return found;
}

std::optional<GameSpace::WorldBox> CatapultRecord::rock_box(const json& record) {
    if (!has(record, "boxes") || !record["boxes"].is_array() || record["boxes"].empty()) return std::nullopt;
    const auto box = GameSpace::original_box(record["boxes"][0]);
    // A box without volume counts as none, which small_rock_fault then reports as "boxes".
    if (!box || !box->has_volume()) return std::nullopt;
    return box;
}

std::string CatapultRecord::catapult_fault(const json& record) {
    if (!has(record, "trajectory") || !record["trajectory"].is_array() || record["trajectory"].size() != TRAJECTORY_POINTS)
        return "trajectory";
    // The right number of points is not enough: [1, 2] or [1, 2, null] as a point fails too.
    for (const json& point : record["trajectory"])
        if (!numbers(point, 3)) return "trajectory";
    if (!has(record, "arm_lengths") || !numbers(record["arm_lengths"], ARM_SEGMENTS)) return "arm_lengths";
    if (!bucket_box(record)) return "model_boxes";
    return "";
}

std::string CatapultRecord::small_rock_fault(const json& record) { return rock_box(record) ? "" : "boxes"; }

}  // namespace woolbane
