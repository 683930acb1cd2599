#pragma once
// ElasticTuningSettings: the per-level store of the elastic band's ten tuning values, which the
// developer overlay edits and saves and every band applies when it starts. The file is
// "elastic_tuning.cfg" in the user folder, one section per level id holding the key "values" with a
// whole tuning record. A section whose record holds a value that is not a number, not finite or out of
// its range counts as missing, with one warning; a file that cannot be read is kept aside as
// "elastic_tuning.cfg.bak" before a save replaces it.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace woolbane {

class OriginalElasticController;

// The ten values by the controller's field names, in the order the controller lists them.
using TuningRecord = std::vector<std::pair<std::string, double>>;

class ElasticTuningSettings {
public:
    ElasticTuningSettings() = delete;

    static constexpr const char* FILE_NAME = "elastic_tuning.cfg";
    static constexpr const char* BACKUP_SUFFIX = ".bak";
    static constexpr const char* VALUES_KEY = "values";
    static constexpr const char* DEFAULT_LEVEL = "lvl_03";
    // The native values read from the definition's props (centimetres) and their defaults.
    static constexpr const char* LENGTH_PROP = "0xc";
    static constexpr const char* DISTANCE_PROP = "0x0";
    static constexpr const char* HEIGHT_PROP = "0x4";
    static constexpr const char* SPEED_PROP = "0x10";
    static constexpr double DEFAULT_LENGTH_CM = 1150.0;
    static constexpr double DEFAULT_DISTANCE_CM = 5000.0;
    static constexpr double DEFAULT_HEIGHT_CM = 500.0;
    static constexpr double DEFAULT_SPEED_CM = 2000.0;
    static constexpr double CENTIMETRE = 0.01;

    // Why a tuning value cannot be used ("" when it can): lengths and speeds above 0, fractions within
    // 0..1, the hold and the spring at least 0, every value finite.
    static std::string bad_value(const std::string& key, double value);
    // The value as a tuning value, or none when it is not a usable number for the key.
    static std::optional<double> checked(const std::string& key, const nlohmann::json& value);

    static std::string identity(const OriginalElasticController& controller);
    static void apply_saved(OriginalElasticController& controller);
    // 0 when the file was written, else a non-zero error code.
    static int save_values(const OriginalElasticController& controller, const TuningRecord& values);
    static TuningRecord native_values(const OriginalElasticController& controller);
    static TuningRecord level_values(const OriginalElasticController& controller);

    static nlohmann::json to_json(const TuningRecord& values);
};

}  // namespace woolbane
