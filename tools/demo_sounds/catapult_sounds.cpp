// Level 03's catapult sounds: a wooden ratchet, the arm's release and the small rock's crack.
#include "tools/demo_sounds/catapult_sounds.h"

#include "tools/demo_sounds/seeded_noise.h"
#include "tools/demo_sounds/sound_math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace demo_sounds {

namespace {

// Synthesises three sounds sample by sample, each from its own fixed noise seed shaped by
// exponential decays, and passes them to the caller's writer, which gets unlevelled samples. Only
// the ratchet is flagged as a loop.
constexpr double RATCHET_SECONDS = 0.5, RELEASE_SECONDS = 0.7, CRACK_SECONDS = 0.4;
constexpr int CLICKS = 6;   // a whole number of clicks, so that the ratchet loops

std::vector<double> ratchet(int rate) {
    const size_t n = size_t(RATCHET_SECONDS * rate);
    std::vector<double> s(n, 0.0);
    SeededNoise noise(118);
    // 0.5 s over 6 clicks is about 83 ms each; the 6 ms decay has died out long before the next
    // click, so the loop's end is near silent.
    const double period = RATCHET_SECONDS / CLICKS;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate, since = std::fmod(t, period);
        s[i] = noise.next() * std::exp(-since / 0.006) + 0.4 * std::sin(TAU * 420.0 * t) * std::exp(-since / 0.01);
    }
    return s;
}

std::vector<double> release(int rate) {
    const size_t n = size_t(RELEASE_SECONDS * rate);
    std::vector<double> s(n, 0.0);
    SeededNoise noise(263);
    double air = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        // One-pole low-pass: air moves 8% of the way to each new noise value, and so must carry
        // over between samples.
        air += 0.08 * (noise.next() - air);
        const double thump = std::sin(TAU * 70.0 * t) * std::exp(-t / 0.08);
        // Half a sine over the whole length: silent at both ends, loudest at 0.35 s, when the
        // thump has faded.
        const double whoosh = 3.0 * air * std::sin(M_PI * std::min(1.0, t / RELEASE_SECONDS));
        s[i] = thump + whoosh;
    }
    return s;
}

std::vector<double> crack(int rate) {
    const size_t n = size_t(CRACK_SECONDS * rate);
    std::vector<double> s(n, 0.0);
    SeededNoise noise(171);
    double grit = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        // Each sample draws noise twice, here and for the click below; changing the number or
        // order of draws changes the sound.
        grit += 0.4 * (noise.next() - grit);
        s[i] = noise.next() * std::exp(-t / 0.015) + 1.5 * grit * std::exp(-t / 0.12);
    }
    return s;
}

}  // namespace

// Each write stands before && ok, so a failure doesn't stop the later sounds from being written.
bool write_catapult_sounds(int rate, const SoundWriter& write) {
    bool ok = write("assets/levels/lvl_03/audio/118.wav", ratchet(rate), true, false);
    ok = write("assets/levels/lvl_03/audio/263.wav", release(rate), false, false) && ok;
    ok = write("assets/levels/lvl_03/audio/171.wav", crack(rate), false, false) && ok;
    return ok;
}

}  // namespace demo_sounds
