#pragma once
// ClimbRulesReader: the climbing rules of a level's climb file (data/climb.json): `speed`,
// `acceleration`, `deceleration` and `wall_push_seconds`. A value that is missing, not a number or
// negative takes its default (ClimbRules) and the file gets one warning naming every such field.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "contracts/climb_rules.h"

namespace woolbane {

class ClimbRulesReader {
public:
    ClimbRulesReader() = delete;

    // `file` is the whole climb file; `source` names it in the warning.
    static ClimbRules read(const nlohmann::json& file, const std::string& source);
};

}  // namespace woolbane
