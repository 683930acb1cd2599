// The blowers' and the magnet's sounds, synthesised from fixed numbers:
// - assets/items/audio/fan_start.wav: the fan's blades spinning up, a whirr that rises over 0.6 s;
// - assets/items/audio/fan_loop.wav: its steady whirr, a whole number of blade beats so that it loops;
// - assets/levels/lvl_02/audio/283.wav: the hair dryer's hum, a motor buzz under a soft rush of air;
// - assets/items/audio/magnet_hum.wav: the magnet's low electric hum.
#include "blower_sounds.h"
#include "sound_math.h"

#include <algorithm>
#include <cmath>

namespace demo_sounds {

namespace {

// A rush of air without a random source: many detuned partials whose phases follow a fixed rule.
double rush(double t, double base) {
    double sum = 0.0;
    for (int k = 1; k <= 24; ++k) {
        const double f = base * (1.0 + 0.37 * k + 0.013 * k * k);
        sum += std::sin(TAU * f * t + 1.7 * k * k) / std::sqrt(double(k));
    }
    return sum / 6.0;
}

// Blades beating `beat` times a second over a whirr at `pitch`.
double whirr(double t, double phase, double pitch) {
    const double beat = 0.6 + 0.4 * std::cos(phase);
    return beat * (0.6 * std::sin(TAU * pitch * t) + 0.3 * std::sin(TAU * 2.0 * pitch * t)) + 0.25 * rush(t, 400.0);
}

}  // namespace

bool write_blower_sounds(int rate, const SoundWriter& write) {
    const auto frames = [rate](double seconds) { return size_t(std::lround(seconds * rate)); };
    bool ok = true;

    // Spinning up: the beat and the pitch rise together.
    constexpr double START = 0.6, LOOP_BEAT = 24.0, LOOP_PITCH = 180.0;
    std::vector<double> start(frames(START));
    double phase = 0.0;
    for (size_t i = 0; i < start.size(); ++i) {
        const double t = double(i) / rate, share = t / START;
        phase += TAU * LOOP_BEAT * share / rate;
        start[i] = std::min(1.0, share * 3.0) * whirr(t, phase, LOOP_PITCH * (0.5 + 0.5 * share));
    }
    ok = write("assets/items/audio/fan_start.wav", std::move(start), false, false) && ok;

    // The steady whirr: one second holds whole beats and whole cycles of every partial's base.
    std::vector<double> loop(frames(1.0));
    for (size_t i = 0; i < loop.size(); ++i) {
        const double t = double(i) / rate;
        loop[i] = whirr(t, TAU * LOOP_BEAT * t, LOOP_PITCH);
    }
    ok = write("assets/items/audio/fan_loop.wav", std::move(loop), true, false) && ok;

    // The dryer: a 100 Hz motor buzz with its odd harmonics, under hot air.
    std::vector<double> dryer(frames(1.0));
    for (size_t i = 0; i < dryer.size(); ++i) {
        const double t = double(i) / rate;
        double buzz = 0.0;
        for (int k = 1; k <= 7; k += 2) buzz += std::sin(TAU * 100.0 * k * t) / k;
        dryer[i] = 0.5 * buzz + 0.5 * rush(t, 700.0);
    }
    ok = write("assets/levels/lvl_02/audio/283.wav", std::move(dryer), true, false) && ok;

    // The magnet: a low hum that swells twice a second.
    std::vector<double> hum(frames(1.0));
    for (size_t i = 0; i < hum.size(); ++i) {
        const double t = double(i) / rate;
        hum[i] = (0.8 + 0.2 * std::cos(TAU * 2.0 * t)) * (std::sin(TAU * 60.0 * t) + 0.4 * std::sin(TAU * 180.0 * t));
    }
    ok = write("assets/items/audio/magnet_hum.wav", std::move(hum), true, true) && ok;
    return ok;
}

}  // namespace demo_sounds
