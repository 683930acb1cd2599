// The ghost's boo is a low hollow voice sliding down with a tremble; the bush's rustles are bursts of
// bright noise shaped like shaken leaves, and its snap two sharp clicks.
#include "tools/demo_sounds/disguise_sounds.h"

#include "tools/demo_sounds/seeded_noise.h"
#include "tools/demo_sounds/sound_math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace demo_sounds {

namespace {

// Builds four sounds in memory, then levels, fades and writes them one by one. The generators give
// render a function of time, and their lambdas keep phase, filter and noise state between calls.
// Levelling happens here, so the writer gets samples with their peaks already set.
constexpr double PEAK = 0.42;

using Samples = std::vector<double>;

// Calls sample exactly once per frame in rising time; the stateful lambdas depend on that.
Samples render(int rate, double seconds, const std::function<double(double)>& sample) {
    Samples s(size_t(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = sample(double(i) / rate);
    return s;
}

void finish(Samples& s, int rate) {
    double top = 0.0;
    for (double v : s) top = std::max(top, std::fabs(v));
    // An all-zero buffer is left as it is, avoiding a division by zero.
    if (top > 0.0) for (double& v : s) v *= PEAK / top;
    // 4 ms is 88 samples at 22050 Hz. The cap at half the length keeps the two fades from
    // overlapping, and with n at 0 the loop doesn't run.
    const size_t n = std::min(s.size() / 2, size_t(0.004 * rate));
    for (size_t i = 0; i < n; ++i) {
        const double g = double(i) / double(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

Samples boo(int rate) {
    double phase = 0.0;
    return render(rate, 1.1, [&](double t) {
        const double pitch = 210.0 - 70.0 * t + 6.0 * std::sin(TAU * 5.0 * t);
        // Summing the phase keeps the wave continuous while the pitch slides from 210 Hz towards
        // 133 Hz, wavering by 6 Hz.
        phase += TAU * pitch / rate;
        const double voice = std::sin(phase) + 0.35 * std::sin(2.0 * phase) + 0.15 * std::sin(3.0 * phase);
        const double swell = std::sin(TAU * 0.5 * std::clamp(t / 1.1, 0.0, 1.0));
        return voice * swell;
    });
}

Samples rustle(int rate, uint32_t seed, double seconds, double shakes) {
    SeededNoise noise(seed);
    double low = 0.0;
    return render(rate, seconds, [&](double t) {
        const double n = noise.next();
        low += 0.35 * (n - low);   // keep the bright part: noise minus its low-passed self
        // Swings between 0 and 1; 9 shakes a second over 0.6 s make 5.4 swells.
        const double shake = 0.5 + 0.5 * std::sin(TAU * shakes * t);
        const double swell = std::sin(TAU * 0.5 * std::clamp(t / seconds, 0.0, 1.0));
        return (n - low) * shake * swell;
    });
}

Samples snap(int rate) {
    SeededNoise noise(91);
    return render(rate, 0.3, [&](double t) {
        // The second click starts at 0.12 s with 0.6 of the first one's strength, when the first
        // has all but gone.
        const double click = std::exp(-t * 90.0) + 0.6 * (t > 0.12 ? std::exp(-(t - 0.12) * 110.0) : 0.0);
        return noise.next() * click;
    });
}

}  // namespace

bool write_disguise_sounds(const std::filesystem::path& root, int rate,
                           const std::function<bool(const std::filesystem::path&, const std::vector<double>&)>& write) {
    struct Sound {
        std::filesystem::path file;
        Samples samples;
    };
    std::vector<Sound> sounds = {
        {"assets/items/audio/ghost_boo.wav", boo(rate)},
        {"assets/levels/lvl_02/audio/14.wav", rustle(rate, 61, 0.6, 9.0)},
        {"assets/levels/lvl_02/audio/30.wav", rustle(rate, 67, 0.45, 12.0)},
        {"assets/levels/lvl_02/audio/33.wav", snap(rate)},
    };
    bool ok = true;
    for (Sound& s : sounds) {
        finish(s.samples, rate);
        // The root is joined here, so write gets a full path rather than one relative to the
        // content root.
        ok = write(root / s.file, s.samples) && ok;
    }
    return ok;
}

}  // namespace demo_sounds
