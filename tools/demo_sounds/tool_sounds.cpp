// The tools' sounds, synthesised from fixed numbers:
// - assets/items/flute/flute_tune.wav: a looped one-second phrase of soft breathy flute notes;
// - assets/items/audio/rocket_start.wav: a fizzing ignition that swells into a roar over 0.8 s;
// - assets/items/audio/rocket_loop.wav: the steady roar, whole cycles so that it loops;
// - assets/items/audio/rocket_crash.wav: a thump and a clatter fading over 0.7 s;
// - assets/levels/lvl_02/audio/258.wav: the detector's beep, a short high tone twice a second.
#include "tools/demo_sounds/tool_sounds.h"
#include "tools/demo_sounds/sound_math.h"

#include <algorithm>
#include <cmath>

namespace demo_sounds {

namespace {

// A noise without a random source: many detuned partials whose phases follow a fixed rule.
double roar(double t, double base) {
    double sum = 0.0;
    for (int k = 1; k <= 32; ++k) {
        const double f = base * (1.0 + 0.41 * k + 0.011 * k * k);
        sum += std::sin(TAU * f * t + 2.3 * k * k) / std::sqrt(double(k));
    }
    return sum / 7.0;
}

}  // namespace

bool write_tool_sounds(int rate, const SoundWriter& write) {
    const auto frames = [rate](double seconds) { return size_t(std::lround(seconds * rate)); };
    bool ok = true;

    // The tune: eight notes of 0.125 s on a pentatonic scale, each with a soft attack and a breath.
    constexpr double NOTE = 0.125;
    constexpr int MELODY[] = {0, 4, 7, 9, 7, 4, 2, -3};
    std::vector<double> tune(frames(NOTE * 8));
    for (size_t i = 0; i < tune.size(); ++i) {
        const double t = double(i) / rate;
        const int n = std::min(7, int(t / NOTE));
        const double local = t - n * NOTE;
        const double f = 523.25 * std::pow(2.0, MELODY[n] / 12.0);
        const double env = std::min(1.0, local / 0.02) * std::min(1.0, (NOTE - local) / 0.03);
        tune[i] = env * (0.8 * std::sin(TAU * f * t) + 0.15 * std::sin(TAU * 2 * f * t) + 0.05 * roar(t, 900.0));
    }
    ok = write("assets/items/flute/flute_tune.wav", std::move(tune), true, true) && ok;

    std::vector<double> start(frames(0.8));
    for (size_t i = 0; i < start.size(); ++i) {
        const double t = double(i) / rate, share = t / 0.8;
        start[i] = std::min(1.0, share * 2.0) * (0.4 * std::sin(TAU * (60.0 + 80.0 * share) * t) + roar(t, 200.0 + 300.0 * share));
    }
    ok = write("assets/items/audio/rocket_start.wav", std::move(start), false, false) && ok;

    std::vector<double> loop(frames(1.0));
    for (size_t i = 0; i < loop.size(); ++i) {
        const double t = double(i) / rate;
        loop[i] = 0.4 * std::sin(TAU * 70.0 * t) + roar(t, 250.0);
    }
    ok = write("assets/items/audio/rocket_loop.wav", std::move(loop), true, false) && ok;

    std::vector<double> crash(frames(0.7));
    for (size_t i = 0; i < crash.size(); ++i) {
        const double t = double(i) / rate;
        crash[i] = std::exp(-6.0 * t) * (std::sin(TAU * 55.0 * t) + 0.8 * roar(t, 600.0 - 400.0 * t));
    }
    ok = write("assets/items/audio/rocket_crash.wav", std::move(crash), false, false) && ok;

    std::vector<double> beep(frames(0.5));
    for (size_t i = 0; i < beep.size(); ++i) {
        const double t = double(i) / rate;
        beep[i] = t < 0.08 ? std::sin(TAU * 1760.0 * t) * std::min(1.0, (0.08 - t) / 0.01) : 0.0;
    }
    ok = write("assets/levels/lvl_02/audio/258.wav", std::move(beep), true, true) && ok;
    return ok;
}

}  // namespace demo_sounds
