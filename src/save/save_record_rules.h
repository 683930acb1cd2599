#pragma once
// The validation rules of save records and progress records. Each check answers the path of the
// first field that breaks a rule ("checkpoint.index", "world.items[2].position"), or an empty text
// when the record is valid, so that a rejected file can be named together with its field.
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace woolbane {

class SaveRecordRules {
public:
    SaveRecordRules() = delete;

    static constexpr int RECORD_VERSION = 1;
    static constexpr double MAX_VECTOR_MAGNITUDE = 10000.0;   // also the bound of platform heights
    static constexpr int MAX_CHECKPOINT_INDEX = 63;
    static constexpr int LEVEL_01_MAX_CHECKPOINT_INDEX = 7;
    static constexpr int TUTORIAL_MAX_CHECKPOINT_INDEX = 5;
    static constexpr int TUTORIAL_MAX_TRAINING_INDEX = 20;
    static constexpr int MAX_CLASS_ID = 199;
    static constexpr int TUTORIAL_ITEM_CLASS = 10;           // the only item the tutorial hands out
    static constexpr int MAX_BONUS_FLAGS = 255;
    // Bound of the stored bonus counters (either sign), far above what clocks can award, so that
    // a restored counter and later awards always fit an int.
    static constexpr int64_t MAX_STORED_POINTS = 1000000000;

    // Three finite numbers (never booleans or text) of magnitude at most MAX_VECTOR_MAGNITUDE.
    static bool valid_vector(const nlohmann::json& value);

    static std::string progress_problem(const nlohmann::json& value);
    // Any save record: the common keys, then the studio, tutorial or level layout chosen by `level`.
    static std::string record_problem(const nlohmann::json& value);
};

}  // namespace woolbane
