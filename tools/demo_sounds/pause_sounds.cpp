// The pause menu's sounds: soft square-ish blips, short enough never to trail behind a key press.
#include "tools/demo_sounds/pause_sounds.h"
#include "tools/demo_sounds/sound_math.h"

#include <cmath>

namespace demo_sounds {

namespace {

constexpr double MOVE_SECONDS = 0.05;
constexpr double CHIME_SECONDS = 0.16;

// A tone with a few odd harmonics, for the retro screen's voice.
double blip(double frequency, double t) {
    return std::sin(TAU * frequency * t) + 0.3 * std::sin(3.0 * TAU * frequency * t) + 0.12 * std::sin(5.0 * TAU * frequency * t);
}

std::vector<double> move_tick(int rate) {
    std::vector<double> s(size_t(MOVE_SECONDS * rate), 0.0);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        s[i] = blip(1320.0, t) * std::exp(-t / 0.012);
    }
    return s;
}

// Two notes, the second starting halfway through.
std::vector<double> chime(int rate, double first, double second) {
    std::vector<double> s(size_t(CHIME_SECONDS * rate), 0.0);
    const double half = CHIME_SECONDS / 2.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        const double note = t < half ? blip(first, t) * std::exp(-t / 0.04)
                                     : blip(second, t) * std::exp(-(t - half) / 0.05);
        s[i] = note;
    }
    return s;
}

}  // namespace

bool write_pause_sounds(int rate, const SoundWriter& write) {
    bool ok = write("assets/ui/pause/move.wav", move_tick(rate), false, true);
    ok = write("assets/ui/pause/confirm.wav", chime(rate, 660.0, 990.0), false, true) && ok;
    ok = write("assets/ui/pause/cancel.wav", chime(rate, 740.0, 494.0), false, true) && ok;
    return ok;
}

}  // namespace demo_sounds
