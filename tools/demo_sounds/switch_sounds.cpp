// Level 03's switch sounds: a stony clack for the button, a rumbling wooden creak for what it moves.
#include "tools/demo_sounds/switch_sounds.h"

#include "tools/demo_sounds/seeded_noise.h"
#include "tools/demo_sounds/sound_math.h"

#include <cmath>
#include <cstdint>

namespace demo_sounds {

namespace {

constexpr double CLICK_SECONDS = 0.25, CREAK_SECONDS = 1.0;

// Two knocks of stone on stone, the second softer, over a low thump.
std::vector<double> button_click(int rate) {
    const size_t n = size_t(CLICK_SECONDS * rate);
    std::vector<double> s(n, 0.0);
    SeededNoise noise(54);
    double low = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        low += 0.15 * (noise.next() - low);
        const double knock = std::exp(-t / 0.012) + 0.5 * (t > 0.06 ? std::exp(-(t - 0.06) / 0.01) : 0.0);
        s[i] = 3.0 * low * knock + 0.6 * std::sin(TAU * 110.0 * t) * std::exp(-t / 0.05);
    }
    return s;
}

// A wooden creak that rises and falls over a rumble of wheels, whole cycles so that it loops.
std::vector<double> platform_creak(int rate) {
    const size_t n = size_t(CREAK_SECONDS * rate);
    std::vector<double> s(n, 0.0);
    SeededNoise noise(94);
    double rumble = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        rumble += 0.01 * (noise.next() - rumble);
        const double pitch = 180.0 + 40.0 * std::sin(TAU * 2.0 * t);
        const double creak = std::sin(TAU * pitch * t) * (0.5 + 0.5 * std::sin(TAU * 4.0 * t)) * 0.3;
        s[i] = 4.0 * rumble + creak;
    }
    return s;
}

}  // namespace

bool write_switch_sounds(int rate, const SoundWriter& write) {
    bool ok = write("assets/levels/lvl_03/audio/54.wav", button_click(rate), false, false);
    ok = write("assets/levels/lvl_03/audio/94.wav", platform_creak(rate), true, false) && ok;
    return ok;
}

}  // namespace demo_sounds
