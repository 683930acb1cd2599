// The crane's hum: a low motor drone with a slow throb, whole cycles in the loop so it joins seamlessly.
#include "tools/demo_sounds/crane_sounds.h"
#include "tools/demo_sounds/sound_math.h"

#include <cmath>

namespace demo_sounds {

namespace {

constexpr double HUM_SECONDS = 1.0;
constexpr double HUM_HZ = 55.0, THROB_HZ = 2.0;   // both whole cycles in a second

std::vector<double> hum(int rate) {
    const size_t n = size_t(HUM_SECONDS * rate);
    std::vector<double> s(n, 0.0);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        const double drone = std::sin(TAU * HUM_HZ * t) + 0.5 * std::sin(TAU * 2.0 * HUM_HZ * t) + 0.2 * std::sin(TAU * 3.0 * HUM_HZ * t);
        s[i] = drone * (0.75 + 0.25 * std::sin(TAU * THROB_HZ * t));
    }
    return s;
}

}  // namespace

std::vector<std::pair<std::string, std::vector<double>>> crane_sounds(int rate) {
    return {{"assets/levels/lvl_02/audio/292.wav", hum(rate)}};
}

}  // namespace demo_sounds
