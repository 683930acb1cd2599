#pragma once
// The zones of level 01's guard for fetching stray sheep (level01_sheep_recovery.cpp).
#include <nlohmann/json.hpp>

namespace demo {

// Adds "catchable", "no_catch" and "put_sheep" to the guard's rules.
void add_level01_recovery_zones(nlohmann::json& rules);

}  // namespace demo
