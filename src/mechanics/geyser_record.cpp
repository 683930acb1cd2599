// The checked reading of a geyser record.
#include "mechanics/geyser_record.h"

#include <nlohmann/json.hpp>

#include "engine/core/capped_warnings.h"
#include "engine/io/json_access.h"

namespace woolbane {

using nlohmann::json;
using engine::JsonAccess;

namespace {

// Two raw points [x, y, z] (more are ignored) as world points; none when there are fewer.
std::optional<std::array<engine::Vec3, 2>> line_from(const json& value) {
    // Reading is all or nothing: one bad point voids the line, so a caller never gets a
    // half-filled pair.
    if (!value.is_array() || value.size() < 2) return std::nullopt;
    std::array<engine::Vec3, 2> line{};
    for (size_t i = 0; i < 2; ++i) {
        const auto raw = JsonAccess::as_vec3(value[i], GameSpace::MAX_COORDINATE);
        if (!raw) return std::nullopt;
        line[i] = GameSpace::original_point(*raw);
    }
    return line;
}

}  // namespace

std::string GeyserRecord::node_name() const { return class_name + "_" + std::to_string(res); }

// The first box that holds the point decides, so overlapping boxes do no harm. A record with an
// empty list detects nothing.
bool GeyserRecord::detects(const engine::Vec3& point) const {
    for (const auto& box : detect)
        if (box.holds(point)) return true;
    return false;
}

std::optional<GeyserRecord> GeyserRecord::read(const json& record, const std::string& source, size_t index,
                                               engine::CappedWarnings& warnings) {
    // Returns nullopt after warning, which converts to the function's own result, so each check
    // below can leave with a single return statement. Reading therefore stops at the first bad
    // field, and later ones go unreported.
    const auto fault = [&](const std::string& field) {
        warnings.warn("geyser", [&] {
            return "Geyser record skipped: " + source + ": [" + std::to_string(index) + "]." + field;
        });
        return std::nullopt;
    };
    if (!record.is_object()) return fault("record");
    GeyserRecord out;
    const auto name = record.contains("class_name") ? JsonAccess::as_string(record["class_name"]) : std::nullopt;
    if (!name || name->empty()) return fault("class_name");
    out.class_name = *name;
    // The upper bound of 2^30 lies within a 32-bit int, so the narrowing cast below cannot change
    // the value. The output id further down is read with the same range, so the two can be
    // matched.
    const auto res = record.contains("res") ? JsonAccess::as_int(record["res"], 0, 1 << 30) : std::nullopt;
    if (!res) return fault("res");
    out.res = int(*res);
    const auto kind = record.contains("class_id") ? JsonAccess::as_int(record["class_id"], 0, 1 << 16) : std::nullopt;
    // The class is settled here, before anything asks is_output(), because it decides which of the
    // fields at the end are required.
    if (!kind || (*kind != ENTRY && *kind != OUTPUT && *kind != WHIRLPOOL)) return fault("class_id");
    out.class_id = int(*kind);

    // The key must be there and hold an array, but the array may be empty. One unreadable box
    // drops the whole record instead of leaving a geyser with part of its area.
    const auto detect = record.find("detect");
    if (detect == record.end() || !detect->is_array()) return fault("detect");
    for (const json& box : *detect) {
        const auto world = GameSpace::original_box(box);
        if (!world) return fault("detect");
        out.detect.push_back(*world);
    }

    // An absent key passes and leaves the default in place; a key that is present but unusable
    // fails. The result tells only whether reading may go on, not whether a value was found.
    const auto seconds = [&](const char* key, double& into) {
        if (!record.contains(key)) return true;
        const auto value = JsonAccess::as_number(record[key], 0.0, MAX_SECONDS);
        if (value) into = *value;
        return value.has_value();
    };
    if (!seconds("idle_seconds", out.idle_seconds)) return fault("idle_seconds");
    if (!seconds("cork_seconds", out.cork_seconds)) return fault("cork_seconds");
    if (!seconds("transit_seconds", out.transit_seconds)) return fault("transit_seconds");
    // Read apart from the other times because its absence has to stay visible: the optional
    // remains empty when the key is missing, which differs from a given 0.
    if (record.contains("active_seconds")) {
        const auto value = JsonAccess::as_number(record["active_seconds"], 0.0, MAX_SECONDS);
        if (!value) return fault("active_seconds");
        out.active_seconds = *value;
    }

    if (out.is_output()) {
        if (record.contains("always")) {
            const auto always = JsonAccess::as_bool(record["always"]);
            if (!always) return fault("always");
            out.always = *always;
        }
        // A jet needs both of its lines: without one, nothing could be thrown up it.
        const auto trajectory = record.contains("trajectory") ? line_from(record["trajectory"]) : std::nullopt;
        if (!trajectory) return fault("trajectory");
        out.trajectory = *trajectory;
        const auto wolf = record.contains("wolf_trajectory") ? line_from(record["wolf_trajectory"]) : std::nullopt;
        if (!wolf) return fault("wolf_trajectory");
        out.wolf_trajectory = *wolf;
    } else {
        // Required for entries and whirlpools alike. An output geyser never reaches this branch,
        // so its own output field keeps -1 even if the record has such a key.
        const auto output = record.contains("output") ? JsonAccess::as_int(record["output"], 0, 1 << 30) : std::nullopt;
        if (!output) return fault("output");
        out.output = int(*output);
    }
    return out;
}

}  // namespace woolbane
