#pragma once
// The elastic band's two sounds in level 02's audio folder: 284, the stretch (a creaking rubber
// groan, looped while the band is pulled out), and 235, the snap (a twang that sinks and fades).
#include <string>
#include <utility>
#include <vector>

namespace demo_sounds {

// Raw samples at `rate` per second, by sound id; the caller levels and writes them.
std::vector<std::pair<std::string, std::vector<double>>> elastic_band_sounds(int rate);

}  // namespace demo_sounds
