// SharkRecord: a shark's record, field by field.
#include "actors/shark_record.h"

#include "actors/creature_records.h"
#include "data/level_data_reader.h"
#include "engine/io/field_reader.h"

namespace woolbane {

using nlohmann::json;

namespace {

// Appends the strings of an optional list to `out`, which stays as it was when the list is absent.
// The first entry that is not a string marks the reader as failed, and that ends the loop.
void read_paths(engine::FieldReader& r, const char* key, std::vector<std::string>& out) {
    const json* list = r.opt_array(key);
    if (!list) return;
    for (size_t i = 0; i < list->size() && r.ok(); ++i) {
        if ((*list)[i].is_string()) out.push_back((*list)[i].get<std::string>());
        else r.fail(std::string(key) + "[" + std::to_string(i) + "]", "must be a texture path");
    }
}

}  // namespace

// Reads every field through one reader that remembers a failure, and judges the result only at the
// end, so a half-filled record never reaches the caller.
std::optional<SharkRecord> SharkRecord::parse(const json& record, const std::string& source) {
    engine::FieldReader r(record, source);
    SharkRecord out;
    out.res = r.get_int("res", 0, LevelDataReader::MAX_RESOURCE_ID);
    out.directory = r.get_string("directory");
    if (const json* boxes = r.opt_array("boxes")) {
        for (size_t i = 0; i < boxes->size() && r.ok(); ++i) {
            const auto box = GameSpace::original_box((*boxes)[i]);
            // An unreadable box and one without volume are refused alike. The break matters: the
            // code below dereferences the box.
            if (!box || !box->has_volume()) {
                r.fail("boxes[" + std::to_string(i) + "]", "must be a box {min, max} with max above min");
                break;
            }
            engine::FieldReader element = r.element("boxes", i);
            // A box without flags gets 0; otherwise they must fit in 16 bits.
            const auto flags = element.opt_int("flags", 0, 0xFFFF);
            out.boxes.push_back({*box, int(flags.value_or(0))});
        }
    }
    read_paths(r, "bubble_frames", out.bubble_frames);
    read_paths(r, "ripple_frames", out.ripple_frames);
    if (const json* route = r.get_array("route")) {
        for (size_t i = 0; i < route->size() && r.ok(); ++i) {
            // Points are appended in the order of the record, so a route index here is the same
            // index in the data.
            const auto point = GameSpace::vector_from_json((*route)[i]);
            if (!point) r.fail("route[" + std::to_string(i) + "]", "must be three numbers");
            else out.route.push_back(*point);
        }
    }
    out.zones = CreatureRecords::zone_list(r, "zones", true);
    out.detection_distance = r.get_number("detection_distance", 0.0, MAX_METRES);
    out.detect_height = r.get_number("detect_height", 0.0, MAX_METRES);
    out.bite_distance = r.get_number("bite_distance", 0.0, MAX_METRES);
    out.aim_seconds = r.get_number("aim_seconds", 0.0, MAX_SECONDS);
    // The speeds share the upper bound of the distances.
    out.lunge_speed = r.get_number("lunge_speed", 0.0, MAX_METRES);
    out.patrol_speed = r.get_number("patrol_speed", 0.0, MAX_METRES);
    out.corner_entry_distance = r.get_number("corner_entry_distance", 0.0, MAX_METRES);
    out.corner_blend_distance = r.get_number("corner_blend_distance", 0.0, MAX_METRES);
    out.watch_over_cave = r.opt_bool("watch_over_cave").value_or(false);
    // A failure in any field above ends here, so one record gives one warning however many fields
    // were read after it.
    if (!r.ok()) {
        r.warn();
        return std::nullopt;
    }
    return out;
}

}  // namespace woolbane
