// The geyser's rumble and the whirlpool's suction.
#include "tools/demo_sounds/geyser_sounds.h"

#include "tools/demo_sounds/seeded_noise.h"
#include "tools/demo_sounds/sound_math.h"

#include <cmath>
#include <cstdint>

namespace demo_sounds {

namespace {

constexpr double LOOP_SECONDS = 1.0;   // whole swells in a loop that fits a sound effect's size

// The rumble: a deep roar of low-passed noise under a hiss of steam, swelling twice a loop.
std::vector<double> rumble(int rate) {
    const size_t n = size_t(LOOP_SECONDS * rate);
    std::vector<double> s(n, 0.0);
    SeededNoise noise(303);
    double low = 0.0, high = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        const double white = noise.next();
        low += 0.01 * (white - low);
        high = white - 0.7 * high;
        const double swell = 0.75 + 0.25 * std::sin(2.0 * TAU * t / LOOP_SECONDS);
        s[i] = swell * (6.0 * low + 0.25 * high) + 0.2 * std::sin(TAU * 45.0 * t) * swell;
    }
    return s;
}

// The suction: a gurgle whose pitch circles round, over rushing water.
std::vector<double> suction(int rate) {
    const size_t n = size_t(LOOP_SECONDS * rate);
    std::vector<double> s(n, 0.0);
    SeededNoise noise(305);
    double band = 0.0;
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        band += 0.05 * (noise.next() - band);
        const double pitch = 220.0 + 80.0 * std::sin(4.0 * TAU * t / LOOP_SECONDS);
        phase += TAU * pitch / rate;
        const double gurgle = std::sin(phase) * std::pow(0.5 + 0.5 * std::sin(TAU * 8.0 * t), 3.0);
        s[i] = 3.0 * band + 0.3 * gurgle;
    }
    return s;
}

}  // namespace

std::vector<std::pair<std::string, std::vector<double>>> geyser_sounds(int rate) {
    return {{"assets/levels/lvl_03/audio/303.wav", rumble(rate)}, {"assets/levels/lvl_03/audio/305.wav", suction(rate)}};
}

}  // namespace demo_sounds
