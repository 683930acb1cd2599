#pragma once
// A small value type for node metadata and loosely typed settings.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/math.h"

namespace engine {

using Variant = std::variant<std::monostate, bool, int64_t, double, std::string, Vec3>;

inline std::optional<int64_t> variant_int(const Variant& v) {
    if (auto p = std::get_if<int64_t>(&v)) return *p;
    return std::nullopt;
}
inline std::optional<std::string> variant_string(const Variant& v) {
    if (auto p = std::get_if<std::string>(&v)) return *p;
    return std::nullopt;
}

}  // namespace engine
