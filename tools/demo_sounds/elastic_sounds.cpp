// The elastic band's stretch and snap.
#include "tools/demo_sounds/elastic_sounds.h"

#include "tools/demo_sounds/seeded_noise.h"
#include "tools/demo_sounds/sound_math.h"

#include <cmath>
#include <cstdint>

namespace demo_sounds {

namespace {

constexpr double STRETCH_SECONDS = 0.8;   // a whole number of the groan's cycles, so that it loops
constexpr double SNAP_SECONDS = 0.45;

}  // namespace

std::vector<std::pair<std::string, std::vector<double>>> elastic_band_sounds(int rate) {
    std::vector<double> stretch(size_t(STRETCH_SECONDS * rate));
    SeededNoise noise(284);
    for (size_t i = 0; i < stretch.size(); ++i) {
        const double t = double(i) / rate;
        // A low groan of 110 Hz wobbling by 5 Hz, with a creak of grain pulsing 10 times a second.
        const double groan = std::sin(TAU * 110.0 * t + 0.6 * std::sin(TAU * 5.0 * t));
        const double creak = noise.next() * (0.5 + 0.5 * std::sin(TAU * 10.0 * t));
        stretch[i] = 0.7 * groan + 0.3 * creak;
    }
    std::vector<double> snap(size_t(SNAP_SECONDS * rate));
    noise = SeededNoise(235);
    for (size_t i = 0; i < snap.size(); ++i) {
        const double t = double(i) / rate;
        // A twang from 320 Hz sinking to 180 Hz, struck with a short click.
        const double pitch = 180.0 + 140.0 * std::exp(-t * 9.0);
        const double twang = std::sin(TAU * pitch * t) * std::exp(-t * 7.0);
        const double click = noise.next() * std::exp(-t * 120.0);
        snap[i] = 0.8 * twang + 0.6 * click;
    }
    return {{"284", std::move(stretch)}, {"235", std::move(snap)}};
}

}  // namespace demo_sounds
