// MineRecord: what a defusable mine needs of its record.
#include "data/mine_record.h"

#include "engine/io/json_access.h"

namespace woolbane {

// The checks run in a fixed order and stop at the first failure, so a record with several faults
// reports just the earliest.
std::string MineRecord::fault(const nlohmann::json& record) {
    if (!record.is_object()) return "record";
    const auto directory = record.find("directory");
    // The type test must precede get<std::string>(), which throws on a value that is not a string.
    if (directory == record.end() || !directory->is_string() || directory->get<std::string>().empty()) return "directory";
    const auto pattern = record.find("pattern");
    if (pattern == record.end() || !pattern->is_array() || pattern->empty()) return "pattern";
    for (const nlohmann::json& step : *pattern)
        if (!engine::JsonAccess::as_int(step, 0, DIRECTIONS - 1)) return "pattern";
    // A missing optional field passes; only one that is present gets checked.
    if (const auto phase = record.find("phase_seconds"); phase != record.end() && !engine::JsonAccess::as_number(*phase))
        return "phase_seconds";
    if (const auto staged = record.find("staged"); staged != record.end() && !staged->is_boolean()) return "staged";
    return "";
}

}  // namespace woolbane
