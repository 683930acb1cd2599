#pragma once
// The number rules of save records on top of the engine's checked JSON access: a value becomes an
// integer only after its type and range were checked, so text, booleans, 1e300 or NaN never reach
// a cast. Save records cut stored whole numbers toward zero, which the engine does not do.
#include <cstdint>
#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace woolbane {

class JsonChecks {
public:
    JsonChecks() = delete;

    // A JSON number (never a boolean) that is finite.
    static std::optional<double> finite_number(const nlohmann::json& value);
    // A finite number cut toward zero, accepted when the result lies in [low, high]. The bounds are
    // meant for stored counters and indexes (well inside +-2^53).
    static std::optional<int64_t> whole_number(const nlohmann::json& value, int64_t low, int64_t high);
    // A finite number without fractional part in [low, high] (3.0 counts, 1.5 does not).
    static std::optional<int64_t> exact_integer(const nlohmann::json& value, int64_t low, int64_t high);
};

}  // namespace woolbane
