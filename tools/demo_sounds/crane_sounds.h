#pragma once
// The frozen river's crane: its idle hum (level 02's sound 292), a seamless loop.
#include <string>
#include <utility>
#include <vector>

namespace demo_sounds {

// Each sound's path from the content root and its samples at `rate` (unnormalised, in about -1..1).
std::vector<std::pair<std::string, std::vector<double>>> crane_sounds(int rate);

}  // namespace demo_sounds
