// ElasticTuningSettings: the saved tuning of the elastic band, per level.
#include "items/elastic_tuning_settings.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/io/settings_file.h"
#include "engine/io/user_data.h"
#include "items/original_elastic_controller.h"
#include "items/original_elastic_item.h"

namespace woolbane {

namespace {

// Positive leaves out 0, Fraction takes in both its ends, and NonNegative admits 0: a hold of 0 is
// usable, a length of 0 is not.
enum class Range { Positive, Fraction, NonNegative };

struct Field {
    const char* key;
    Range range;
};

// The ten values, in the controller's order, with the range each must lie in.
constexpr Field FIELDS[] = {
    {"max_length", Range::Positive},           {"two_anchor_max_length", Range::Positive},
    {"full_charge_threshold", Range::Fraction}, {"minimum_launch_charge", Range::Fraction},
    {"automatic_launch_hold", Range::NonNegative}, {"return_speed", Range::Positive},
    {"spring_strength", Range::NonNegative},   {"projection_distance", Range::Positive},
    {"projection_height", Range::Positive},    {"projection_speed", Range::Positive},
};

// Scans the table and gives null for a key that is not a tuning value.
const Field* field_of(const std::string& key) {
    for (const Field& f : FIELDS)
        if (key == f.key) return &f;
    return nullptr;
}

// Still in centimetres, so callers multiply by CENTIMETRE: a prop of 1150 ends as 11.5. No props
// record, no such prop, a non-number, and a number that is 0, negative or not finite all give the
// fallback.
double prop_cm(const nlohmann::json& definition, const char* prop, double fallback) {
    if (!definition.contains("props") || !definition["props"].is_object() || !definition["props"].contains(prop)) return fallback;
    const auto n = engine::JsonAccess::as_number(definition["props"][prop]);
    return n && std::isfinite(*n) && *n > 0.0 ? *n : fallback;
}

}  // namespace

// An unknown key yields "" before its value is looked at, so callers must pass keys from FIELDS,
// as the callers of checked in this file do.
std::string ElasticTuningSettings::bad_value(const std::string& key, double value) {
    const Field* f = field_of(key);
    if (!f) return "";
    // Must come before the ranges, because infinity would pass both the Positive and the
    // NonNegative comparison.
    if (!std::isfinite(value)) return "must be a finite number";
    switch (f->range) {
        case Range::Positive: return value > 0.0 ? "" : "must be above 0";
        case Range::Fraction: return value >= 0.0 && value <= 1.0 ? "" : "must lie within 0..1";
        case Range::NonNegative: return value >= 0.0 ? "" : "must be at least 0";
    }
    return "";
}

// A wrong type and a wrong range both come back as none. For minimum_launch_charge 1.0 is kept and
// 1.5 is refused.
std::optional<double> ElasticTuningSettings::checked(const std::string& key, const nlohmann::json& value) {
    const auto n = engine::JsonAccess::as_number(value);
    if (!n || !bad_value(key, *n).empty()) return std::nullopt;
    return *n;
}

// Names the section for loading and saving alike. A controller without an item uses DEFAULT_LEVEL,
// so values saved before the item is set land in that level's section.
std::string ElasticTuningSettings::identity(const OriginalElasticController& controller) {
    return controller.item ? controller.item->source_level : DEFAULT_LEVEL;
}

void ElasticTuningSettings::apply_saved(OriginalElasticController& controller) {
    const std::optional<engine::SettingsFile> file = engine::SettingsFile::load_user_to_change(FILE_NAME);
    // Without a usable file the controller is not touched. Past this point apply_tuning is called
    // in any case, with an empty record when the level has no section or a bad one.
    if (!file || !engine::UserData::exists(FILE_NAME)) return;
    const std::string section = identity(controller);
    TuningRecord values;
    if (const nlohmann::json* saved = file->get(section, VALUES_KEY)) {
        if (!saved->is_object()) {
            engine::Log::warning(std::string(FILE_NAME) + ": [" + section + "] values: must be a record; the section is ignored");
        } else {
            // Walking FIELDS instead of the saved keys keeps the record in the controller's order
            // and passes over unknown keys.
            for (const Field& f : FIELDS) {
                // An absent key is no error: the record simply goes on without it.
                if (!saved->contains(f.key)) continue;
                const std::optional<double> value = checked(f.key, (*saved)[f.key]);
                if (!value) {
                    engine::Log::warning(std::string(FILE_NAME) + ": [" + section + "] values." + f.key +
                                         ": not a usable value; the section is ignored");
                    // One bad value drops the whole record: a bad return_speed also discards the
                    // five values read before it. The break keeps it to one warning.
                    values.clear();
                    break;
                }
                values.emplace_back(f.key, *value);
            }
        }
    }
    controller.apply_tuning(values);
}

nlohmann::json ElasticTuningSettings::to_json(const TuningRecord& values) {
    nlohmann::json record = nlohmann::json::object();
    for (const auto& [key, value] : values) record[key] = value;
    return record;
}

// Returns 0 when written, 1 when writing fails, 2 when an unreadable file cannot be set aside, and
// 3 when the section cannot be set.
int ElasticTuningSettings::save_values(const OriginalElasticController& controller, const TuningRecord& values) {
    std::optional<engine::SettingsFile> file = engine::SettingsFile::load_user_to_change(FILE_NAME);
    if (!file) {
        // Unreadable: kept aside, and the new file holds only this section.
        const std::string backup = std::string(FILE_NAME) + BACKUP_SUFFIX;
        // The rename has to succeed before a fresh file is begun, or the save would overwrite the
        // only copy of the other levels' sections.
        if (!engine::UserData::rename(FILE_NAME, backup)) {
            engine::Log::warning(std::string(FILE_NAME) + ": unreadable and could not be kept as " + backup + "; not saved");
            return 2;
        }
        engine::Log::warning(std::string(FILE_NAME) + ": unreadable; kept as " + backup);
        file = engine::SettingsFile();
    }
    if (!file->set(identity(controller), VALUES_KEY, to_json(values))) return 3;
    return file->save_user(FILE_NAME) ? 0 : 1;
}

// One length prop feeds both maximum lengths. With no props at all the lengths are 11.5, the
// distance 50, the height 5 and the speed 20.
TuningRecord ElasticTuningSettings::native_values(const OriginalElasticController& controller) {
    const nlohmann::json& d = controller.definition;
    const double length = prop_cm(d, LENGTH_PROP, DEFAULT_LENGTH_CM) * CENTIMETRE;
    return {{"max_length", length},
            {"two_anchor_max_length", length},
            {"full_charge_threshold", OriginalElasticController::DEFAULT_FULL_CHARGE},
            {"minimum_launch_charge", OriginalElasticController::DEFAULT_MINIMUM_CHARGE},
            {"automatic_launch_hold", OriginalElasticController::DEFAULT_AUTOMATIC_HOLD},
            {"return_speed", OriginalElasticController::DEFAULT_RETURN_SPEED},
            {"spring_strength", OriginalElasticController::DEFAULT_SPRING},
            {"projection_distance", prop_cm(d, DISTANCE_PROP, DEFAULT_DISTANCE_CM) * CENTIMETRE},
            {"projection_height", prop_cm(d, HEIGHT_PROP, DEFAULT_HEIGHT_CM) * CENTIMETRE},
            {"projection_speed", prop_cm(d, SPEED_PROP, DEFAULT_SPEED_CM) * CENTIMETRE}};
}

// Starts from the native values and lays the definition's own top-level fields over them, so the
// result holds all ten keys in the same order.
TuningRecord ElasticTuningSettings::level_values(const OriginalElasticController& controller) {
    TuningRecord values = native_values(controller);
    const nlohmann::json& d = controller.definition;
    for (auto& [key, value] : values) {
        // The definition writes the three projection values under short names; the other seven use
        // the tuning key itself.
        const std::string source = key == "projection_distance" ? "distance"
                                   : key == "projection_height" ? "height"
                                   : key == "projection_speed"  ? "speed"
                                                                : key;
        if (!d.contains(source)) continue;
        // Checked under the tuning key, since FIELDS does not know the short names. An unusable
        // value leaves the native one standing. No centimetre factor applies here: a "distance" of
        // 40 stays 40.
        if (const std::optional<double> v = checked(key, d[source])) value = *v;
    }
    return values;
}

}  // namespace woolbane
