// Freezing water's sounds: sharp crackles over a creak for the ice, chattering teeth for the shiver.
#include "tools/demo_sounds/frozen_sounds.h"

#include "tools/demo_sounds/seeded_noise.h"
#include "tools/demo_sounds/sound_math.h"

#include <cmath>
#include <cstdint>

namespace demo_sounds {

namespace {

constexpr double ICE_CRACK_SECONDS = 1.0, SHIVER_SECONDS = 1.0;
constexpr int CRACKS = 9;              // crackles in one loop of the ice
constexpr int CHATTERS = 14;           // teeth meeting in one second of the shiver

// The ice: a low creak that swells and falls once a loop, and crackles, each a burst of bright noise
// decaying in a few milliseconds, at uneven times.
std::vector<double> ice_cracking(int rate) {
    const size_t n = size_t(ICE_CRACK_SECONDS * rate);
    std::vector<double> s(n, 0.0);
    SeededNoise noise(124);
    double high = 0.0, low = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        const double white = noise.next();
        high = white - 0.6 * high;                 // a crude high pass: the crackles' brightness
        low += 0.02 * (white - low);                // a crude low pass: the creak's body
        const double creak = low * (0.6 + 0.4 * std::sin(TAU * t / ICE_CRACK_SECONDS)) * (1.0 + 0.5 * std::sin(TAU * 31.0 * t));
        double crack = 0.0;
        for (int k = 0; k < CRACKS; ++k) {
            const double at = ICE_CRACK_SECONDS * (double(k) + 0.35 * std::sin(3.7 * k)) / CRACKS;
            const double since = t - (at < 0.0 ? at + ICE_CRACK_SECONDS : at);
            if (since >= 0.0 && since < 0.05) crack += std::exp(-since / 0.008) * (k % 3 == 0 ? 1.0 : 0.6);
        }
        s[i] = 2.5 * creak + high * crack;
    }
    return s;
}

// The shiver: quick clicks of teeth over a trembling hum, whole cycles in the loop.
std::vector<double> shivering(int rate) {
    const size_t n = size_t(SHIVER_SECONDS * rate);
    std::vector<double> s(n, 0.0);
    SeededNoise noise(40);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        const double beat = std::fmod(t * CHATTERS, 1.0) / CHATTERS;
        const double click = noise.next() * std::exp(-beat / 0.004);
        const double hum = std::sin(TAU * 180.0 * t) * (0.5 + 0.5 * std::sin(TAU * CHATTERS * t)) * 0.15;
        s[i] = click + hum;
    }
    return s;
}

}  // namespace

std::vector<std::pair<std::string, std::vector<double>>> frozen_water_sounds(int rate) {
    return {{"assets/levels/lvl_08/audio/124.wav", ice_cracking(rate)},
            {"assets/levels/lvl_03/audio/40.wav", shivering(rate)}};
}

}  // namespace demo_sounds
