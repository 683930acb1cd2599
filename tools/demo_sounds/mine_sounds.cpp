// The mine's sounds, synthesised from fixed numbers, in level 02's audio folder:
// - 125.wav: a pulse beginning, a low electric hum that swells and dies in 0.4 s;
// - 126.wav: a count-in tick, a short dry click;
// - 131.wav: a beat of the rhythm (and a correct press), a bright bell note;
// - 132.wav: the closing phrase, a soft two-note chime of 1.0 s that loops;
// - 214.wav: a wrong press, a harsh falling buzz.
#include "tools/demo_sounds/mine_sounds.h"
#include "tools/demo_sounds/sound_math.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace demo_sounds {

namespace {

constexpr const char* FOLDER = "assets/levels/lvl_02/audio/";

}  // namespace

bool write_mine_sounds(int rate, const SoundWriter& write) {
    const auto frames = [rate](double seconds) { return size_t(std::lround(seconds * rate)); };
    const auto path = [](int id) { return std::filesystem::path(std::string(FOLDER) + std::to_string(id) + ".wav"); };
    bool ok = true;

    std::vector<double> pulse(frames(0.4));
    for (size_t i = 0; i < pulse.size(); ++i) {
        const double t = double(i) / rate, env = std::sin(3.14159265 * t / 0.4);
        pulse[i] = env * (std::sin(TAU * 110.0 * t) + 0.5 * std::sin(TAU * 220.0 * t + 0.3) + 0.2 * std::sin(TAU * 1320.0 * t));
    }
    ok = write(path(125), pulse, false, true) && ok;

    std::vector<double> tick(frames(0.05));
    for (size_t i = 0; i < tick.size(); ++i) {
        const double t = double(i) / rate;
        tick[i] = std::exp(-t / 0.008) * (std::sin(TAU * 2400.0 * t) + 0.6 * std::sin(TAU * 3900.0 * t + 1.1));
    }
    ok = write(path(126), tick, false, true) && ok;

    std::vector<double> beat(frames(0.35));
    for (size_t i = 0; i < beat.size(); ++i) {
        const double t = double(i) / rate, env = std::exp(-t / 0.09);
        beat[i] = env * (std::sin(TAU * 880.0 * t) + 0.4 * std::sin(TAU * 1760.0 * t) + 0.2 * std::sin(TAU * 2640.0 * t));
    }
    ok = write(path(131), beat, false, true) && ok;

    // Two notes of 0.5 s, each a whole number of cycles so that the phrase loops cleanly.
    std::vector<double> phrase(frames(1.0));
    for (size_t i = 0; i < phrase.size(); ++i) {
        const double t = double(i) / rate, local = std::fmod(t, 0.5);
        const double f = t < 0.5 ? 660.0 : 990.0;
        const double env = std::min(1.0, local / 0.01) * std::exp(-local / 0.2) * std::min(1.0, (0.5 - local) / 0.01);
        phrase[i] = env * (std::sin(TAU * f * t) + 0.3 * std::sin(TAU * 2.0 * f * t));
    }
    ok = write(path(132), phrase, true, true) && ok;

    std::vector<double> wrong(frames(0.45));
    for (size_t i = 0; i < wrong.size(); ++i) {
        const double t = double(i) / rate, f = 220.0 - 120.0 * t / 0.45;
        const double saw = 2.0 * std::fmod(f * t, 1.0) - 1.0;
        wrong[i] = std::min(1.0, (0.45 - t) / 0.05) * saw;
    }
    ok = write(path(214), wrong, false, false) && ok;
    return ok;
}

}  // namespace demo_sounds
