#pragma once
// Freezing water's sounds, kept where the frozen shore looks for them: the ice cracking open (level
// 08's sound 124, also the shore block's crack) and the wolf's shivering (level 03's sound 40), both
// seamless loops.
#include <string>
#include <utility>
#include <vector>

namespace demo_sounds {

// Each sound's path from the content root and its samples at `rate` (unnormalised, in about -1..1).
std::vector<std::pair<std::string, std::vector<double>>> frozen_water_sounds(int rate);

}  // namespace demo_sounds
