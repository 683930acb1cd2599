// The climbing rules of a level's climb file, with their defaults.
#include "data/climb_rules_reader.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/json_access.h"

namespace woolbane {

// Looks up four named numbers in one loop and writes each accepted one through a pointer into a
// default-built ClimbRules, so a refused field keeps its default while its name joins the single
// warning.
ClimbRules ClimbRulesReader::read(const nlohmann::json& file, const std::string& source) {
    ClimbRules rules;
    struct Field {
        const char* name;
        float* value;
    };
    const Field fields[] = {{"speed", &rules.speed},
                            {"acceleration", &rules.acceleration},
                            {"deceleration", &rules.deceleration},
                            {"wall_push_seconds", &rules.wall_push_seconds}};
    std::string defaulted;
    for (const Field& f : fields) {
        std::optional<double> value;
        if (file.is_object() && file.contains(f.name)) value = engine::JsonAccess::as_number(file[f.name]);
        // Both bounds are accepted, so 0 is a valid rule, and a number above MAX_VALUE falls back
        // to the default just as a negative one does.
        if (value && *value >= 0.0 && *value <= ClimbRules::MAX_VALUE) {
            *f.value = float(*value);
            continue;
        }
        defaulted += defaulted.empty() ? "" : ", ";
        defaulted += f.name;
    }
    if (!defaulted.empty())
        engine::Log::warning(source + ": missing or bad climbing rules (" + defaulted + "); their defaults taken");
    return rules;
}

}  // namespace woolbane
