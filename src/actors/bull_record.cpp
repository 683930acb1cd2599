// BullRecord: a bull's record, field by field.
#include "actors/bull_record.h"

#include "actors/creature_records.h"
#include "engine/io/field_reader.h"
#include "data/level_data_reader.h"

namespace woolbane {

using nlohmann::json;

// Builds a BullRecord from JSON through one FieldReader, which collects failures while the fields
// are read in turn. Reading carries on past a bad field, and the single r.ok() test at the end
// decides between the filled record and none, so values read after a failure never reach the
// caller. The two array loops add checks of their own and report them to the same reader.
std::optional<BullRecord> BullRecord::parse(const json& record, const std::string& source) {
    engine::FieldReader r(record, source);
    BullRecord out;
    out.res = r.get_int("res", 0, LevelDataReader::MAX_RESOURCE_ID);
    out.directory = r.get_string("directory");
    // Without this array the list simply stays empty.
    if (const json* boxes = r.opt_array("boxes")) {
        for (size_t i = 0; i < boxes->size() && r.ok(); ++i) {
            const std::string field = "boxes[" + std::to_string(i) + "]";
            const auto box = GameSpace::original_box((*boxes)[i]);
            // A box that can't be read and one without volume are refused alike, under a name such
            // as boxes[2].
            if (!box || !box->has_volume()) {
                r.fail(field, "must be a box {min, max} with max above min");
                break;
            }
            engine::FieldReader element = r.element("boxes", i);
            const auto flags = element.opt_int("flags", 0, 0xFFFF);
            // A box without flags gets 0. Boxes carrying SKIPPED_BOX_FLAG are kept in the list
            // too, so whoever makes the shapes has to test for it.
            out.boxes.push_back({*box, int(flags.value_or(0))});
        }
    }
    if (const json* frames = r.opt_array("dust_frames")) {
        for (size_t i = 0; i < frames->size() && r.ok(); ++i) {
            // Entries keep their order, and the first that isn't a string ends the loop through
            // r.ok().
            if ((*frames)[i].is_string()) out.dust_frames.push_back((*frames)[i].get<std::string>());
            else r.fail("dust_frames[" + std::to_string(i) + "]", "must be a texture path");
        }
    }
    out.asleep = r.get_bool("asleep");
    out.wake_speed_pct = r.get_number("wake_speed_pct", 0.0, MAX_PERCENT);
    out.close_wake_distance = r.get_number("close_wake_distance", 0.0, MAX_METRES);
    out.activation_boxes = CreatureRecords::zone_list(r, "activation_boxes", true);
    out.movement_boxes = CreatureRecords::zone_list(r, "movement_boxes", true);
    out.no_return_boxes = CreatureRecords::zone_list(r, "no_return_boxes", false);
    out.hit_distance = r.get_number("hit_distance", 0.0, MAX_METRES);
    out.retarget_seconds = r.get_number("retarget_seconds", 0.0, MAX_SECONDS);
    out.charge_speed = r.get_number("charge_speed", 0.0, MAX_METRES);
    out.hit_recovery_seconds = r.get_number("hit_recovery_seconds", 0.0, MAX_SECONDS);
    if (!r.ok()) {
        r.warn();
        return std::nullopt;
    }
    return out;
}

}  // namespace woolbane
