#pragma once
// The geysers' loops in level 03's audio folder: the geyser's rumble (sound 303) and the whirlpool's
// suction (sound 305), both seamless.
#include <string>
#include <utility>
#include <vector>

namespace demo_sounds {

// Each sound's path from the content root and its samples at `rate` (unnormalised, in about -1..1).
std::vector<std::pair<std::string, std::vector<double>>> geyser_sounds(int rate);

}  // namespace demo_sounds
