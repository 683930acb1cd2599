// The mailbox's sounds, synthesised from fixed numbers:
// - assets/audio/sfx/mailbox_clang.wav: a thin metal box struck, ringing on a few inharmonic partials
//   and dying away over 0.9 s, with a dull knock at the start;
// - assets/audio/sfx/box_open.wav: cardboard flaps falling open, two soft papery slaps.
#include "tools/demo_sounds/mailbox_sounds.h"
#include "tools/demo_sounds/sound_math.h"

#include <cmath>
#include <vector>

namespace demo_sounds {

namespace {

// A papery noise without a random source: many detuned partials whose phases follow a fixed rule.
double rustle(double t) {
    double sum = 0.0;
    for (int k = 1; k <= 40; ++k) sum += std::sin(TAU * (300.0 + 97.0 * k + 3.1 * k * k) * t + 1.7 * k * k);
    return sum / 8.0;
}

}  // namespace

bool write_mailbox_sounds(int rate, const SoundWriter& write) {
    const auto frames = [rate](double seconds) { return size_t(std::lround(seconds * rate)); };
    bool ok = true;

    std::vector<double> clang(frames(0.9));
    constexpr double PARTIALS[] = {520.0, 1310.0, 2240.0, 3150.0};
    for (size_t i = 0; i < clang.size(); ++i) {
        const double t = double(i) / rate;
        double ring = 0.0;
        for (int k = 0; k < 4; ++k) ring += std::sin(TAU * PARTIALS[k] * t) * std::exp(-t * (4.0 + 3.0 * k)) / (1.0 + k);
        const double knock = std::sin(TAU * 140.0 * t) * std::exp(-t * 40.0);
        clang[i] = 0.7 * ring + knock;
    }
    ok = write("assets/audio/sfx/mailbox_clang.wav", std::move(clang), false, true) && ok;

    std::vector<double> flop(frames(0.5));
    for (size_t i = 0; i < flop.size(); ++i) {
        const double t = double(i) / rate;
        const double slaps = std::exp(-t * 30.0) + 0.7 * (t > 0.18 ? std::exp(-(t - 0.18) * 26.0) : 0.0);
        flop[i] = rustle(t) * slaps;
    }
    ok = write("assets/audio/sfx/box_open.wav", std::move(flop), false, false) && ok;
    return ok;
}

}  // namespace demo_sounds
