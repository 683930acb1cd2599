#pragma once
// The blowers' and the magnet's sounds (see blower_sounds.cpp).
#include <filesystem>
#include <functional>
#include <vector>

namespace demo_sounds {

// Writes a sound: its path under the content root, its samples at `rate`, whether it loops (a loop
// keeps its ends as they are) and whether it is tonal (normalised to less); false when not written.
using SoundWriter = std::function<bool(const std::filesystem::path& relative, std::vector<double> samples, bool loop, bool tonal)>;

// The fan's start and loop, the hair dryer's hum (level 02's sound 283) and the magnet's hum.
bool write_blower_sounds(int rate, const SoundWriter& write);

}  // namespace demo_sounds
