// Checked numeric reads of save record fields.
#include "data/json_checks.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/io/json_access.h"

namespace woolbane {

std::optional<double> JsonChecks::finite_number(const nlohmann::json& value) {
    return engine::JsonAccess::as_number(value);
}

std::optional<int64_t> JsonChecks::whole_number(const nlohmann::json& value, int64_t low, int64_t high) {
    const auto number = finite_number(value);
    if (!number) return std::nullopt;
    const double cut = std::trunc(*number);
    // Compared in floating point first, so that no out-of-range value is ever converted.
    if (cut < static_cast<double>(low) || cut > static_cast<double>(high)) return std::nullopt;
    return static_cast<int64_t>(cut);
}

std::optional<int64_t> JsonChecks::exact_integer(const nlohmann::json& value, int64_t low, int64_t high) {
    return engine::JsonAccess::as_int(value, low, high);
}

}  // namespace woolbane
