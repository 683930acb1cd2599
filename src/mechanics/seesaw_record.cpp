// The checked reading of a seesaw board's record.
#include "mechanics/seesaw_record.h"

#include "engine/core/capped_warnings.h"
#include "engine/io/json_access.h"

namespace woolbane {

using nlohmann::json;

namespace {

constexpr int SIDES = 2;
constexpr size_t TRAJECTORY_POINTS = 3;
constexpr double MAX_LIMIT_DEGREES = 360.0;

using engine::JsonAccess;

// Element `i` of a two-entry list; null when the list or the entry is missing.
const json& side_entry(const json& list, int i) {
    // The function returns a reference, so the null it hands back must outlive the call.
    static const json none;
    return list.is_array() && list.size() > size_t(i) ? list[size_t(i)] : none;
}

}  // namespace

json SeesawRecord::merged(json base, const json& overlay) {
    // If either side is not an object, the base comes back unchanged, whatever the overlay holds.
    if (!base.is_object() || !overlay.is_object()) return base;
    // Nested objects are not joined: an overlay whose props hold only "0x24" drops the base's
    // "0x28". A null in the overlay also replaces the base's value.
    for (auto it = overlay.begin(); it != overlay.end(); ++it) base[it.key()] = it.value();
    return base;
}

// The required fields are checked first and each failure ends the reading. After the board box has
// passed, nothing below rejects the board; a bad optional field keeps its default.
std::optional<SeesawRecord> SeesawRecord::read(const json& record, const std::string& source,
                                               engine::CappedWarnings& warnings) {
    const auto fault = [&](const std::string& field, const std::string& what) {
        warnings.warn("seesaw", [&] { return source + ": " + field + ": " + what; });
    };
    if (!record.is_object()) {
        fault("seesaw", "must be a record; the board is not built");
        return std::nullopt;
    }
    SeesawRecord out;
    const auto res = engine::JsonAccess::as_int(JsonAccess::member(record, "res"), INT32_MIN, INT32_MAX);
    if (!res) {
        fault("res", "must be a whole number; the board is not built");
        return std::nullopt;
    }
    out.res = *res;
    // From here on the id is known, so later warnings can say which board they concern.
    const std::string name = "board " + std::to_string(out.res);
    const auto pos = GameSpace::vector_from_json(JsonAccess::member(record, "pos"));
    if (!pos) {
        fault(name + ": pos", "must be three numbers; the board is not built");
        return std::nullopt;
    }
    out.pos = *pos;
    // Only element 0 is looked at; a usable box further on does not replace a bad first one.
    const std::optional<GameSpace::WorldBox> box = GameSpace::original_box(side_entry(JsonAccess::member(record, "boxes"), 0));
    if (!box || !box->has_volume()) {
        fault(name + ": boxes[0]", "must be a raw box with volume; the board is not built");
        return std::nullopt;
    }
    out.board_box = *box;
    if (const auto dir = engine::JsonAccess::as_string(JsonAccess::member(record, "directory"))) out.directory = *dir;
    // Element 1 of the rotation list is the yaw. A missing, non-numeric or out-of-range value
    // leaves it at 0.
    if (const auto yaw = engine::JsonAccess::as_number(side_entry(JsonAccess::member(record, "rot_deg"), 1), -1e6, 1e6))
        out.yaw_degrees = *yaw;
    if (const auto free = engine::JsonAccess::as_bool(JsonAccess::member(record, "free_tilt"))) out.free_tilt = *free;

    const json& props = JsonAccess::member(record, "props");
    if (props.is_object()) {
        // The range covers all 32 bits and the 64-bit field keeps the top bit from turning the
        // value negative. A value of 3 sets both the sliding and the camera flag.
        if (const auto flags = engine::JsonAccess::as_int(JsonAccess::member(props, "0x20"), 0, INT64_C(0xFFFFFFFF))) out.flags = *flags;
        // A negative or non-number limit would put the low bound above the high one: it counts as 0.
        const auto limit = [&](const char* key) {
            const json& value = JsonAccess::member(props, key);
            // A null limit means 0 without a warning, whereas -5 or 400 is reported before 0 is
            // taken.
            if (value.is_null()) return 0.0;
            const auto degrees = engine::JsonAccess::as_number(value, 0.0, MAX_LIMIT_DEGREES);
            if (!degrees) fault(name + ": props." + key, "must be a number of degrees from 0 to 360; 0 taken");
            return degrees.value_or(0.0);
        };
        // Both limits are stored as magnitudes of zero or more; the negative side's sign is not
        // part of the value.
        out.negative_limit_degrees = limit("0x24");
        out.positive_limit_degrees = limit("0x28");
    }
    for (int i = 0; i < SIDES; ++i) {
        // Each side is read on its own, so an entry for one side does not depend on the other
        // having one.
        if (const json& e = side_entry(JsonAccess::member(record, "ejection_boxes"), i); !e.is_null())
            out.ejection_boxes[size_t(i)] = GameSpace::original_box(e);
        const json& t = side_entry(JsonAccess::member(record, "trajectories"), i);
        // Points after the third are ignored, and a shorter list leaves the side without a
        // trajectory.
        if (t.is_array() && t.size() >= TRAJECTORY_POINTS) {
            std::vector<engine::Vec3> points;
            for (size_t k = 0; k < TRAJECTORY_POINTS; ++k)
                if (const auto p = GameSpace::vector_from_json(t[k])) points.push_back(*p);
            // Unreadable points were left out above, so a full count proves that all three were
            // read. With one bad point the whole trajectory is dropped, since the remaining two
            // would have shifted places.
            if (points.size() == TRAJECTORY_POINTS) out.trajectories[size_t(i)] = std::move(points);
        }
        // The camera record is copied as it is, without checking its fields; anything but an
        // object leaves null.
        if (const json& c = side_entry(JsonAccess::member(record, "launch_cameras"), i); c.is_object())
            out.launch_cameras[size_t(i)] = c;
    }
    return out;
}

}  // namespace woolbane
