// demo_sounds: synthesises the demo content's sound effects and the level music as 16-bit mono WAV
// files at 22050 Hz: soft noise bursts for steps, a thump for landing, whooshes for the run and the
// jumps, a seamless run loop, the deaths' blasts, yelps, thuds, bites and crunches, the bull's
// hooves, snorts, bellows and charge loop, a stream, the wind and a burning fuse as loops, a gentle four-second tune
// for level 01, a snowy waltz for level 02, the language wheel's theme, and the music catalog that
// lists them with their loops. Every sound is made from fixed seeds, so each run writes the same bytes.
//   demo_sounds [content root, default "."]     (run from the repository root)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tools/demo_sounds/disguise_sounds.h"
#include "tools/demo_sounds/seeded_noise.h"
#include "tools/demo_sounds/mailbox_sounds.h"
#include "tools/demo_sounds/elastic_sounds.h"
#include "tools/demo_sounds/frozen_sounds.h"
#include "tools/demo_sounds/crane_sounds.h"
#include "tools/demo_sounds/geyser_sounds.h"
#include "tools/demo_sounds/blower_sounds.h"
#include "tools/demo_sounds/switch_sounds.h"
#include "tools/demo_sounds/catapult_sounds.h"
#include "tools/demo_sounds/tool_sounds.h"
#include "tools/demo_sounds/mine_sounds.h"
#include "tools/demo_sounds/level03_voices.h"
#include "tools/demo_sounds/pause_sounds.h"
#include "tools/demo_sounds/sound_math.h"

namespace {

namespace fs = std::filesystem;

using demo_sounds::TAU;

constexpr int RATE = 22050;
constexpr double NOISE_PEAK = 0.7;    // noisy effects are normalised to this peak...
constexpr double TONE_PEAK = 0.42;    // ...and tonal ones to less, since they sound louder
constexpr double MUSIC_PEAK = 0.6;
constexpr size_t MAX_SFX_BYTES = 48 * 1024;

using Samples = std::vector<double>;

size_t frames_for(double seconds) { return size_t(std::lround(seconds * RATE)); }

using Noise = demo_sounds::SeededNoise;

// One-pole low-pass filter; `cutoff` in Hz may change from sample to sample.
class LowPass {
public:
    double step(double in, double cutoff) {
        const double a = 1.0 - std::exp(-TAU * cutoff / RATE);
        value_ += a * (in - value_);
        return value_;
    }

private:
    double value_ = 0.0;
};

// Band-pass from a state-variable filter; `q` above 1 narrows the band.
class BandPass {
public:
    double step(double in, double centre, double q) {
        const double f = 2.0 * std::sin(TAU * 0.5 * std::min(centre, RATE / 6.0) / RATE);
        low_ += f * band_;
        const double high = in - low_ - band_ / q;
        band_ += f * high;
        return band_;
    }

private:
    double low_ = 0.0, band_ = 0.0;
};

// Attack then exponential decay, in seconds.
double pluck(double t, double attack, double decay) {
    if (t < 0.0) return 0.0;
    return std::min(1.0, t / attack) * std::exp(-t / decay);
}

// Rises and falls once over `length` seconds (a raised sine), shaped by `power`.
double swell(double t, double length, double power = 1.0) {
    if (t < 0.0 || t > length) return 0.0;
    return std::pow(std::sin(TAU * 0.5 * t / length), power);
}

void normalise(Samples& s, double peak) {
    double top = 0.0;
    for (double v : s) top = std::max(top, std::fabs(v));
    if (top > 0.0) for (double& v : s) v *= peak / top;
}

// Short fades at both ends, so that no sound starts or stops with a click.
void fade_ends(Samples& s, double seconds = 0.004) {
    const size_t n = std::min(s.size() / 2, frames_for(seconds));
    for (size_t i = 0; i < n; ++i) {
        const double g = double(i) / double(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

Samples render(double seconds, const std::function<double(double t)>& sample) {
    Samples s(frames_for(seconds));
    for (size_t i = 0; i < s.size(); ++i) s[i] = sample(double(i) / RATE);
    return s;
}

// --- the sound effects -------------------------------------------------------------------------

// A paw on grass: a burst of low-passed noise with a soft low knock under it.
Samples paw_step(uint32_t seed, double seconds, double brightness) {
    Noise noise(seed);
    LowPass filter;
    return render(seconds, [&](double t) {
        const double env = pluck(t, 0.003, seconds * 0.22);
        const double rustle = filter.step(noise.next(), brightness * (1.0 - 0.6 * t / seconds));
        const double knock = std::sin(TAU * 95.0 * t) * pluck(t, 0.002, 0.025);
        return env * rustle * 2.0 + 0.35 * knock;
    });
}

Samples land() {
    Noise noise(11);
    LowPass filter;
    double phase = 0.0;
    return render(0.32, [&](double t) {
        phase += TAU * (110.0 * std::exp(-t * 9.0) + 45.0) / RATE;   // a falling thud
        const double body = std::sin(phase) * pluck(t, 0.004, 0.09);
        const double dust = filter.step(noise.next(), 900.0) * pluck(t, 0.002, 0.05);
        return body + 1.6 * dust;
    });
}

// Air rushing past: noise through a band that sweeps from `from` to `to` Hz.
Samples whoosh(uint32_t seed, double seconds, double from, double to, double power) {
    Noise noise(seed);
    BandPass band;
    return render(seconds, [&](double t) {
        const double x = t / seconds;
        const double centre = from * std::pow(to / from, x);
        return band.step(noise.next(), centre, 1.6) * swell(t, seconds, power);
    });
}

// Footfalls laid into a loop of `seconds`, at the times `falls`, each one that runs past the end
// wrapping round to the start; every other one at `soft` of the others' loudness.
Samples footfall_loop(double seconds, const std::vector<double>& falls, double soft,
                      const std::function<Samples(size_t k)>& footfall) {
    Samples s(frames_for(seconds), 0.0);
    for (size_t k = 0; k < falls.size(); ++k) {
        const Samples step = footfall(k);
        const size_t at = frames_for(falls[k]);
        for (size_t i = 0; i < step.size(); ++i) s[(at + i) % s.size()] += step[i] * (k % 2 ? soft : 1.0);
    }
    return s;
}

// Hanging on a wall: the claws shifting their hold now and then, as a seamless loop.
Samples climb_hang_loop() {
    return footfall_loop(1.0, {0.0, 0.5}, 0.6, [](size_t k) { return paw_step(uint32_t(60 + k), 0.14, 1400.0); });
}

// The gallop under the run: four soft footfalls in the run clip's half second, as a seamless loop
// (every footfall dies away before the loop's end, and the rustle is faded to a constant bed).
Samples run_loop() {
    return footfall_loop(0.5, {0.0, 0.09, 0.25, 0.33}, 0.8,
                         [](size_t k) { return paw_step(uint32_t(40 + k), 0.12, 800.0 + 200.0 * double(k % 2)); });
}

Samples skid() {
    Noise noise(23);
    BandPass band;
    return render(0.38, [&](double t) {
        const double centre = 2600.0 - 3000.0 * t;
        return band.step(noise.next(), centre, 3.0) * swell(t, 0.38, 0.6) * (1.0 - 0.5 * t / 0.38);
    });
}

// A bonk on the wall, then a wobbling "boing" of being dazed.
Samples crash() {
    Noise noise(31);
    LowPass filter;
    double phase = 0.0;
    return render(0.7, [&](double t) {
        const double thump = std::sin(TAU * (70.0 + 60.0 * std::exp(-t * 20.0)) * t) * pluck(t, 0.002, 0.08);
        const double crack = filter.step(noise.next(), 1800.0) * pluck(t, 0.001, 0.03);
        phase += TAU * (330.0 + 40.0 * std::sin(TAU * 7.0 * t)) / RATE;
        const double boing = (std::sin(phase) + 0.3 * std::sin(2.0 * phase)) * pluck(t - 0.05, 0.01, 0.22);
        return thump + 1.5 * crack + 0.35 * boing;
    });
}

// A soft rising chirp for the jumps; the double jump is higher and flutters.
Samples hop(double from, double to, double seconds, double flutter) {
    double phase = 0.0;
    return render(seconds, [&](double t) {
        const double x = t / seconds;
        phase += TAU * (from + (to - from) * std::sqrt(x)) * (1.0 + flutter * std::sin(TAU * 28.0 * t)) / RATE;
        return (std::sin(phase) + 0.25 * std::sin(3.0 * phase)) * swell(t, seconds, 0.7);
    });
}

Samples howl() {
    double phase = 0.0;
    return render(0.85, [&](double t) {
        const double x = t / 0.85;
        const double pitch = 380.0 + 220.0 * std::sin(TAU * 0.5 * std::min(1.0, x * 1.4)) - 60.0 * x;
        phase += TAU * pitch * (1.0 + 0.012 * std::sin(TAU * 5.5 * t)) / RATE;
        const double voice = std::sin(phase) + 0.4 * std::sin(2.0 * phase) + 0.15 * std::sin(3.0 * phase);
        return voice * swell(t, 0.85, 0.8);
    });
}

// A long falling whistle, for dropping into the void.
Samples void_fall() {
    double phase = 0.0;
    return render(0.9, [&](double t) {
        phase += TAU * (950.0 * std::exp(-t * 1.8) + 120.0) / RATE;
        return std::sin(phase) * std::min(1.0, t / 0.05) * (1.0 - t / 0.9);
    });
}

// --- the sheep -----------------------------------------------------------------------------------

// A bleat: a nasal voice wobbling on one pitch, "baa-aa".
Samples bleat() {
    double phase = 0.0;
    return render(0.75, [&](double t) {
        const double pitch = 330.0 - 40.0 * t + 25.0 * std::sin(TAU * 7.0 * t);
        phase += TAU * pitch / RATE;
        const double voice = std::sin(phase) + 0.7 * std::sin(2.0 * phase) + 0.5 * std::sin(3.0 * phase) +
                             0.3 * std::sin(5.0 * phase);
        return voice * swell(t, 0.75, 0.6) * (0.75 + 0.25 * std::sin(TAU * 7.0 * t));
    });
}

// Chewing grass: soft crunches four times a second; it loops.
Samples chew() {
    Noise noise(71);
    LowPass filter;
    return render(1.0, [&](double t) {
        const double bite = std::fmod(t, 0.25);
        return filter.step(noise.next(), 1800.0) * pluck(bite, 0.01, 0.05);
    });
}

// A sleeper's snore: a low rasp rising and falling once a second; it loops.
Samples snore() {
    Noise noise(73);
    LowPass filter;
    return render(1.0, [&](double t) {
        const double breath = std::max(0.0, std::sin(TAU * t));
        return filter.step(noise.next(), 300.0) * breath * breath * (1.0 + 0.5 * std::sin(TAU * 40.0 * t));
    });
}

// --- the deaths ---------------------------------------------------------------------------------

// An explosion: a crack, then a long low rumble of noise.
Samples blast() {
    Noise noise(51);
    LowPass rumble, crack;
    return render(0.9, [&](double t) {
        const double low = rumble.step(noise.next(), 180.0 + 900.0 * std::exp(-t * 8.0)) * pluck(t, 0.004, 0.3);
        const double high = crack.step(noise.next(), 4000.0) * pluck(t, 0.001, 0.04);
        const double boom = std::sin(TAU * (45.0 + 40.0 * std::exp(-t * 6.0)) * t) * pluck(t, 0.003, 0.25);
        return 2.2 * low + 0.8 * high + 0.9 * boom;
    });
}

// A short hurt yelp: a voice that jumps up and falls away.
Samples yelp() {
    double phase = 0.0;
    return render(0.4, [&](double t) {
        const double pitch = 520.0 + 480.0 * std::exp(-t * 14.0) - 220.0 * t;
        phase += TAU * pitch / RATE;
        return (std::sin(phase) + 0.45 * std::sin(2.0 * phase) + 0.2 * std::sin(3.0 * phase)) * swell(t, 0.4, 0.5);
    });
}

// A body hitting the ground.
Samples thud() {
    Noise noise(57);
    LowPass filter;
    return render(0.35, [&](double t) {
        const double body = std::sin(TAU * (60.0 + 50.0 * std::exp(-t * 25.0)) * t) * pluck(t, 0.002, 0.08);
        return body + 0.9 * filter.step(noise.next(), 600.0) * pluck(t, 0.001, 0.05);
    });
}

// Jaws snapping shut in water: a wet burst, then a click.
Samples chomp() {
    Noise noise(61);
    BandPass band;
    return render(0.45, [&](double t) {
        const double splash = band.step(noise.next(), 1200.0 + 1400.0 * std::exp(-t * 6.0), 1.3) * pluck(t, 0.01, 0.15);
        const double snap = std::sin(TAU * 900.0 * t) * pluck(t - 0.06, 0.001, 0.02);
        return splash + 0.6 * snap;
    });
}

// Stone grinding down: a crunch of noise bursts over a low grind.
Samples crunch() {
    Noise noise(67);
    LowPass grind, grit;
    return render(0.6, [&](double t) {
        const double low = grind.step(noise.next(), 250.0) * pluck(t, 0.005, 0.25);
        const double bursts = grit.step(noise.next(), 2500.0) * std::max(0.0, std::sin(TAU * 22.0 * t)) * pluck(t, 0.002, 0.2);
        return 2.0 * low + bursts;
    });
}

// Hitting the bottom of the void: a heavy far-off boom with a comic spring on top.
Samples void_impact() {
    Noise noise(71);
    LowPass filter;
    double phase = 0.0;
    return render(0.9, [&](double t) {
        const double boom = std::sin(TAU * (38.0 + 70.0 * std::exp(-t * 10.0)) * t) * pluck(t, 0.003, 0.35);
        const double dust = filter.step(noise.next(), 700.0) * pluck(t, 0.002, 0.2);
        phase += TAU * (180.0 + 60.0 * std::sin(TAU * 9.0 * t)) / RATE;
        const double spring = std::sin(phase) * pluck(t - 0.08, 0.01, 0.25);
        return boom + 1.4 * dust + 0.25 * spring;
    });
}

// --- the music ---------------------------------------------------------------------------------

double note_hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Adds a voice into a looping buffer: whatever rings past the end continues at the start.
void mix_looped(Samples& out, double start, double seconds, const std::function<double(double t)>& voice) {
    const size_t at = frames_for(start), n = frames_for(seconds);
    for (size_t i = 0; i < n; ++i) out[(at + i) % out.size()] += voice(double(i) / RATE);
}

// Four seconds at 120 beats a minute: C, A minor, F and G, one bar of two beats each, with a soft
// pad, a round bass and a plucked tune over the top. It loops without a seam.
Samples music() {
    constexpr double LENGTH = 4.0, BEAT = 0.5;
    Samples out(frames_for(LENGTH), 0.0);
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    for (int bar = 0; bar < 4; ++bar) {
        const double start = bar * 2.0 * BEAT;
        for (int k = 0; k < 3; ++k) {
            const double f = note_hz(chords[bar][k]);
            mix_looped(out, start, 1.3, [=](double t) {
                const double env = std::min(1.0, t / 0.15) * (t < 1.0 ? 1.0 : std::max(0.0, 1.0 - (t - 1.0) / 0.3));
                return 0.07 * env * (std::sin(TAU * f * t) + 0.2 * std::sin(TAU * 2.0 * f * t));
            });
        }
        for (int b = 0; b < 2; ++b) {
            const double f = note_hz(chords[bar][0] - 24);
            mix_looped(out, start + b * BEAT, 0.6, [=](double t) {
                return 0.22 * pluck(t, 0.01, 0.18) * (std::sin(TAU * f * t) + 0.3 * std::sin(TAU * 2.0 * f * t));
            });
        }
    }
    // The tune, in eighth notes (0 = rest), over the chords.
    const int tune[16] = {72, 0, 76, 79, 76, 0, 72, 74, 77, 0, 76, 72, 74, 0, 71, 67};
    for (int i = 0; i < 16; ++i) {
        if (tune[i] == 0) continue;
        const double f = note_hz(tune[i]);
        mix_looped(out, i * BEAT * 0.5, 0.7, [=](double t) {
            const double env = pluck(t, 0.006, 0.22);
            return 0.16 * env * (std::sin(TAU * f * t) + 0.35 * std::sin(TAU * 2.0 * f * t) * std::exp(-t * 8.0));
        });
    }
    // A soft shaker on the off-beats.
    Noise noise(77);
    BandPass band;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / RATE;
        const double into = std::fmod(t + BEAT * 0.5, BEAT);
        out[i] += 0.05 * band.step(noise.next(), 6000.0, 1.2) * pluck(into, 0.004, 0.04);
    }
    return out;
}

// Level 02's music: a slow waltz in A minor (A minor, F, C, E), one bar of bells climbing in, then
// four bars that loop without a seam: a round bass on each bar's first beat, soft chords on the other
// two, and a glassy tune with sleigh-bell shimmer over the top. `loop_start` is the first frame of the
// loop, which runs to the end of the file.
Samples snow_music(size_t& loop_start) {
    constexpr double BEAT = 0.5, BAR = 3 * BEAT, INTRO = BAR, LOOP = 4 * BAR;
    auto bell = [](double f, double level) {
        return [=](double t) {
            return level * pluck(t, 0.004, 0.6) * (std::sin(TAU * f * t) + 0.3 * std::sin(TAU * 2.76 * f * t) * std::exp(-t * 6.0));
        };
    };
    Samples loop(frames_for(LOOP), 0.0);
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {52, 55, 60}, {52, 56, 59}};
    for (int bar = 0; bar < 4; ++bar) {
        const double start = bar * BAR;
        const double root = note_hz(chords[bar][0] - 12);
        mix_looped(loop, start, 1.2, [=](double t) {
            return 0.24 * pluck(t, 0.01, 0.35) * (std::sin(TAU * root * t) + 0.25 * std::sin(TAU * 2.0 * root * t));
        });
        for (int beat = 1; beat < 3; ++beat) {
            for (int k = 0; k < 3; ++k) mix_looped(loop, start + beat * BEAT, 0.9, bell(note_hz(chords[bar][k]), 0.05));
        }
    }
    // The tune, in beats (0 = rest).
    const int tune[12] = {76, 0, 72, 77, 0, 76, 79, 0, 76, 80, 0, 76};
    for (int i = 0; i < 12; ++i) {
        if (tune[i] != 0) mix_looped(loop, i * BEAT, 1.5, bell(note_hz(tune[i]), 0.14));
    }
    Noise noise(91);
    BandPass band;
    for (size_t i = 0; i < loop.size(); ++i) {
        const double into = std::fmod(double(i) / RATE, BEAT * 0.5);
        loop[i] += 0.035 * band.step(noise.next(), 7500.0, 1.5) * pluck(into, 0.002, 0.03);
    }
    // The climb in: the chord of A minor broken upward, faded out by the loop's start, so that the loop
    // sounds the same on every pass.
    constexpr double FADE = 0.15;
    Samples out(frames_for(INTRO), 0.0);
    const int climb[] = {57, 60, 64, 69, 72, 76};
    for (int k = 0; k < 6; ++k) {
        const size_t at = frames_for(k * INTRO / 6.0);
        const auto voice = bell(note_hz(climb[k]), 0.12);
        for (size_t i = at; i < out.size(); ++i) {
            const double fade = std::clamp((INTRO - double(i) / RATE) / FADE, 0.0, 1.0);
            out[i] += fade * voice(double(i - at) / RATE);
        }
    }
    loop_start = out.size();
    out.insert(out.end(), loop.begin(), loop.end());
    return out;
}

// The music catalog: each track's file, the levels it serves and its loop in sample frames.
// The language wheel's theme: a bright game-show loop of four seconds in F major at 132 beats a
// minute, a bouncing bass on every beat, off-beat chord stabs and a little xylophone tune. It loops
// without a seam.
Samples wheel_music() {
    constexpr double BEAT = 60.0 / 132.0, BAR = 4 * BEAT, LENGTH = 2 * BAR;
    Samples out(frames_for(LENGTH), 0.0);
    const int chords[4][3] = {{65, 69, 72}, {62, 65, 69}, {70, 74, 77}, {72, 76, 79}};
    for (int half = 0; half < 4; ++half) {
        for (int b = 0; b < 2; ++b) {
            const double start = (half * 2 + b) * BEAT;
            const double bass = note_hz(chords[half][0] - 24 + (b ? 7 : 0));
            mix_looped(out, start, 0.4, [=](double t) { return 0.24 * pluck(t, 0.005, 0.12) * std::sin(TAU * bass * t); });
            for (int k = 0; k < 3; ++k) {
                const double f = note_hz(chords[half][k]);
                mix_looped(out, start + BEAT * 0.5, 0.25, [=](double t) {
                    return 0.06 * pluck(t, 0.004, 0.08) * (std::sin(TAU * f * t) + 0.4 * std::sin(TAU * 3.0 * f * t));
                });
            }
        }
    }
    const int tune[16] = {77, 81, 84, 81, 74, 77, 81, 0, 82, 86, 89, 86, 84, 0, 88, 84};
    for (int i = 0; i < 16; ++i) {
        if (tune[i] == 0) continue;
        const double f = note_hz(tune[i]);
        mix_looped(out, i * BEAT * 0.5, 0.35, [=](double t) {
            return 0.14 * pluck(t, 0.002, 0.1) * (std::sin(TAU * f * t) + 0.25 * std::sin(TAU * 4.0 * f * t));
        });
    }
    return out;
}

std::string catalog(size_t trip_frames, size_t snow_loop_start, size_t snow_frames) {
    char text[640];
    std::snprintf(text, sizeof text,
                  "{\n  \"tracks\": [\n"
                  "    {\"id\": \"trip\", \"title\": \"Trip\", \"path\": \"assets/audio/music/trip_v1.wav\", \"levels\": [1], "
                  "\"start_sample\": 0, \"end_sample\": %zu, \"start_time\": 0.0, \"sample_rate\": %d},\n"
                  "    {\"id\": \"snow\", \"title\": \"Snow Waltz\", \"path\": \"assets/audio/music/snow_v1.wav\", \"levels\": [2], "
                  "\"start_sample\": %zu, \"end_sample\": %zu, \"start_time\": 0.0, \"sample_rate\": %d}\n"
                  "  ]\n}\n",
                  trip_frames, RATE, snow_loop_start, snow_frames, RATE);
    return text;
}

// --- files -------------------------------------------------------------------------------------

std::string wav_bytes(const Samples& s) {
    std::string out;
    auto u32 = [&](uint32_t v) { for (int k = 0; k < 4; ++k) out.push_back(char(v >> (8 * k))); };
    auto u16 = [&](uint16_t v) { out.push_back(char(v)); out.push_back(char(v >> 8)); };
    const uint32_t data_bytes = uint32_t(s.size() * 2);
    out += "RIFF"; u32(36 + data_bytes); out += "WAVE";
    out += "fmt "; u32(16); u16(1); u16(1); u32(RATE); u32(RATE * 2); u16(2); u16(16);
    out += "data"; u32(data_bytes);
    for (double v : s) u16(uint16_t(int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0))));
    return out;
}

bool write_wav(const fs::path& path, const Samples& s, size_t max_bytes = 0) {
    const std::string bytes = wav_bytes(s);
    if (max_bytes && bytes.size() > max_bytes) {
        std::fprintf(stderr, "%s would be %zu bytes, over its %zu\n", path.string().c_str(), bytes.size(), max_bytes);
        return false;
    }
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), std::streamsize(bytes.size()));
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
        return false;
    }
    std::printf("wrote %s (%zu bytes)\n", path.string().c_str(), bytes.size());
    return true;
}

constexpr const char* SHEEP_HOP = "sheep_hop.wav";

// --- level life ---------------------------------------------------------------------------------

// A loop of `seconds` from a longer sound: its overrun is cross-faded into its start, so the loop's
// end runs on into its beginning without a seam.
Samples seamless(Samples s, double seconds) {
    const size_t n = frames_for(seconds), overlap = s.size() - n;
    for (size_t i = 0; i < overlap; ++i) {
        const double g = double(i) / double(overlap);
        s[i] = s[i] * g + s[n + i] * (1.0 - g);
    }
    s.resize(n);
    return s;
}

// A hoof on hard ground: a dull knock with a spray of grit.
Samples hoof(uint32_t seed) {
    Noise noise(seed);
    LowPass filter;
    return render(0.16, [&](double t) {
        const double knock = std::sin(TAU * (85.0 + 70.0 * std::exp(-t * 40.0)) * t) * pluck(t, 0.002, 0.04);
        return knock + 1.3 * filter.step(noise.next(), 1400.0) * pluck(t, 0.002, 0.03);
    });
}

// Air blown hard through the nose: two quick bursts of breathy noise.
Samples snort() {
    Noise noise(71);
    BandPass band;
    return render(0.45, [&](double t) {
        const double env = swell(t, 0.16, 0.7) + 0.8 * swell(t - 0.2, 0.22, 0.7);
        return band.step(noise.next(), 700.0 + 500.0 * std::sin(TAU * 3.0 * t), 1.2) * env;
    });
}

// A low bellowing moo that rises, holds and sags; `falling` drops it away like a voice going down.
Samples bellow(double seconds, bool falling) {
    double phase = 0.0;
    return render(seconds, [&](double t) {
        const double x = t / seconds;
        const double pitch = falling ? 160.0 * std::exp(-x * 1.2) + 40.0 : 95.0 + 35.0 * std::sin(TAU * 0.5 * std::min(1.0, x * 1.5));
        phase += TAU * pitch * (1.0 + 0.02 * std::sin(TAU * 6.0 * t)) / RATE;
        const double voice = std::sin(phase) + 0.6 * std::sin(2.0 * phase) + 0.35 * std::sin(3.0 * phase) +
                             0.2 * std::sin(5.0 * phase);
        return voice * swell(t, seconds, 0.6);
    });
}

// The charge: a gallop of heavy hooves (four falls in the run clip's half second) over a snorting
// rumble, as a seamless one-second loop.
Samples charge_loop() {
    constexpr double LENGTH = 1.0;
    Samples s = footfall_loop(LENGTH, {0.0, 0.11, 0.25, 0.36, 0.5, 0.61, 0.75, 0.86}, 0.75,
                              [](size_t k) { return hoof(uint32_t(80 + k)); });
    Noise noise(89);
    LowPass rumble;
    Samples bed = seamless(render(LENGTH + 0.2, [&](double) { return rumble.step(noise.next(), 160.0); }), LENGTH);
    for (size_t i = 0; i < s.size(); ++i) s[i] += 1.5 * bed[i];
    return s;
}

// Running water: noise through a few bands whose centres wander, a babble of small splashes.
Samples stream_loop() {
    Noise noise(93);
    BandPass low, mid, high;
    return seamless(render(1.25, [&](double t) {
        const double a = low.step(noise.next(), 420.0 + 160.0 * std::sin(TAU * 3.1 * t), 2.5);
        const double b = mid.step(noise.next(), 1100.0 + 400.0 * std::sin(TAU * 5.3 * t + 1.0), 3.0);
        const double c = high.step(noise.next(), 2600.0 + 900.0 * std::sin(TAU * 7.7 * t + 2.0), 4.0);
        return a + 0.7 * b * (0.6 + 0.4 * std::sin(TAU * 9.0 * t)) + 0.35 * c;
    }), 1.0);
}

// --- water ---------------------------------------------------------------------------------------

// A paw slapping the water: a short bright splash that drops in pitch.
Samples swim_paddle() {
    Noise noise(101);
    BandPass band;
    return render(0.22, [&](double t) {
        return band.step(noise.next(), 900.0 + 1600.0 * std::exp(-t * 18.0), 1.6) * pluck(t, 0.004, 0.09);
    });
}

// Swimming under water: a muffled churn that swells with each stroke, as a seamless 0.9 s loop (the
// length of the stroke clip).
Samples swim_loop() {
    Noise noise(103);
    LowPass filter;
    return seamless(render(1.1, [&](double t) {
        const double stroke = 0.55 + 0.45 * std::sin(TAU * t / 0.9);
        return filter.step(noise.next(), 260.0 + 140.0 * stroke) * stroke;
    }), 0.9);
}

// Wind over the field: low noise in a band that rises and falls, slowly gusting.
Samples wind_loop() {
    Noise noise(97);
    BandPass band;
    return seamless(render(1.25, [&](double t) {
        const double gust = 0.65 + 0.35 * std::sin(TAU * 0.8 * t);
        return band.step(noise.next(), 300.0 + 250.0 * gust, 1.4) * gust;
    }), 1.0);
}

// A burning fuse: a bright hiss that sputters now and then.
Samples fuse_loop() {
    Noise noise(113);
    BandPass band;
    return seamless(render(0.8, [&](double t) {
        const double sputter = 0.75 + 0.25 * std::sin(TAU * 7.5 * t) * std::sin(TAU * 2.5 * t);
        return band.step(noise.next(), 5200.0 + 1400.0 * sputter, 1.2) * sputter;
    }), 0.6);
}

// A heavy rock rolling over stone: a low grinding rumble with the knock of its uneven turns.
Samples rock_roll_loop() {
    Noise noise(127);
    LowPass rumble;
    BandPass grit;
    return seamless(render(1.1, [&](double t) {
        const double turn = 0.7 + 0.3 * std::sin(TAU * 2.0 * t);
        return 1.4 * rumble.step(noise.next(), 140.0) * turn + 0.35 * grit.step(noise.next(), 900.0, 2.0) * turn;
    }), 0.9);
}

// A rock coming down hard: a deep thump and a spray of grit.
Samples rock_impact() {
    Noise noise(131);
    LowPass filter;
    return render(0.5, [&](double t) {
        const double body = std::sin(TAU * (45.0 + 40.0 * std::exp(-t * 18.0)) * t) * pluck(t, 0.002, 0.14);
        return body + 0.8 * filter.step(noise.next(), 1200.0) * pluck(t, 0.001, 0.08);
    });
}

// Snow packing under a rolling ball: a soft crunching hiss.
Samples snow_roll_loop() {
    Noise noise(137);
    BandPass band;
    return seamless(render(1.0, [&](double t) {
        const double crunch = 0.6 + 0.4 * std::fabs(std::sin(TAU * 3.0 * t));
        return band.step(noise.next(), 1800.0, 1.0) * crunch;
    }), 0.8);
}

// A seesaw's plank creaking round its pivot: a falling wooden squeak.
Samples plank_creak() {
    Noise noise(139);
    BandPass band;
    return render(0.45, [&](double t) {
        const double squeak = std::sin(TAU * (420.0 - 180.0 * t) * t) * swell(t, 0.45, 0.7);
        return 0.6 * squeak + 0.4 * band.step(noise.next(), 700.0, 3.0) * swell(t, 0.45);
    });
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path root = argc > 1 ? argv[1] : ".";
    const fs::path sfx = root / "assets/audio/sfx";
    struct Effect {
        const char* file;
        Samples samples;
        double peak = NOISE_PEAK;
        bool fades = true;   // a loop keeps its ends as they are
    };
    std::vector<Effect> effects;
    effects.push_back({"footstep.wav", paw_step(1, 0.11, 900.0)});
    effects.push_back({"sneak_step.wav", paw_step(2, 0.08, 650.0)});
    effects.push_back({"land.wav", land()});
    effects.push_back({"run_start.wav", whoosh(3, 0.35, 500.0, 2200.0, 0.8)});
    effects.push_back({"run_loop.wav", run_loop(), NOISE_PEAK, false});
    effects.push_back({"run_stop.wav", skid()});
    effects.push_back({"run_crash.wav", crash()});
    effects.push_back({"jump.wav", hop(300.0, 620.0, 0.2, 0.0), TONE_PEAK});
    effects.push_back({"double_jump.wav", hop(520.0, 900.0, 0.26, 0.03), TONE_PEAK});
    effects.push_back({"howl.wav", howl(), TONE_PEAK});
    effects.push_back({"original_void_fall.wav", void_fall(), TONE_PEAK});
    effects.push_back({"original_void_impact.wav", void_impact()});
    effects.push_back({"blast.wav", blast()});
    effects.push_back({"yelp.wav", yelp(), TONE_PEAK});
    effects.push_back({"thud.wav", thud()});
    effects.push_back({"chomp.wav", chomp()});
    effects.push_back({"crunch.wav", crunch()});
    effects.push_back({"sheep_chew.wav", chew()});
    effects.push_back({SHEEP_HOP, paw_step(5, 0.07, 1400.0)});
    effects.push_back({"sheep_snore.wav", snore()});
    effects.push_back({"bull_hoof.wav", hoof(79)});
    effects.push_back({"bull_snort.wav", snort()});
    effects.push_back({"bull_bellow.wav", bellow(0.9, false), TONE_PEAK});
    effects.push_back({"bull_charge_loop.wav", charge_loop(), NOISE_PEAK, false});
    effects.push_back({"bull_fall_loop.wav", bellow(1.0, true), TONE_PEAK, false});
    effects.push_back({"stream_loop.wav", stream_loop(), NOISE_PEAK, false});
    effects.push_back({"wind_loop.wav", wind_loop(), NOISE_PEAK, false});
    effects.push_back({"climb_40.wav", climb_hang_loop(), NOISE_PEAK, false});
    effects.push_back({"fuse_loop.wav", fuse_loop(), NOISE_PEAK, false});
    effects.push_back({"swim_paddle.wav", swim_paddle()});
    effects.push_back({"original_swim_loop.wav", swim_loop(), NOISE_PEAK, false});
    // The props: leaves rustling, the rope bridge creaking and snapping, the secret clock's tick and chime.
    effects.push_back({"leaves_rustle.wav", whoosh(11, 0.45, 2600.0, 5200.0, 0.6)});
    effects.push_back({"bridge_creak.wav", hop(170.0, 120.0, 0.5, 0.3), TONE_PEAK});
    effects.push_back({"bridge_snap.wav", crash()});
    effects.push_back({"clock_tick.wav", paw_step(13, 0.05, 2400.0)});
    effects.push_back({"clock_chime.wav", render(1.0, [](double t) {
                           return (std::sin(TAU * 880.0 * t) + 0.5 * std::sin(TAU * 1320.0 * t)) * pluck(t, 0.005, 0.35);
                       }), TONE_PEAK});
    effects.push_back({"rock_roll_loop.wav", rock_roll_loop(), NOISE_PEAK, false});
    effects.push_back({"rock_impact.wav", rock_impact()});
    effects.push_back({"snow_roll_loop.wav", snow_roll_loop(), NOISE_PEAK, false});
    effects.push_back({"plank_creak.wav", plank_creak(), TONE_PEAK});
    bool ok = true;
    for (Effect& e : effects) {
        normalise(e.samples, e.peak);
        if (e.fades) fade_ends(e.samples);
        ok = write_wav(sfx / e.file, e.samples, MAX_SFX_BYTES) && ok;
    }
    // The same hop where a sheep looks for it when its level's sound bank has none (level 02 has no
    // guard, so no bank).
    for (const Effect& e : effects)
        if (std::string(e.file) == SHEEP_HOP)
            ok = write_wav(root / "assets/levels/lvl_03/audio/62.wav", e.samples, MAX_SFX_BYTES) && ok;
    // Level 02's own sounds: the piranhas' bite (300) and the bite of the wolf's piranha death (293).
    for (const Effect& e : effects)
        if (std::string(e.file) == "chomp.wav")
            for (const char* id : {"300", "293"})
                ok = write_wav(root / ("assets/levels/lvl_02/audio/" + std::string(id) + ".wav"), e.samples, MAX_SFX_BYTES) && ok;
    // Level 02's pressure plate: its click (54), a short thud.
    for (const Effect& e : effects)
        if (std::string(e.file) == "thud.wav") ok = write_wav(root / "assets/levels/lvl_02/audio/54.wav", e.samples, MAX_SFX_BYTES) && ok;
    // Level 02's elastic band: its stretch (284) and its snap (235).
    for (auto& [id, samples] : demo_sounds::elastic_band_sounds(RATE)) {
        normalise(samples, TONE_PEAK);
        fade_ends(samples);
        ok = write_wav(root / ("assets/levels/lvl_02/audio/" + id + ".wav"), samples, MAX_SFX_BYTES) && ok;
    }
    for (auto& [path, samples] : demo_sounds::frozen_water_sounds(RATE)) {
        normalise(samples, NOISE_PEAK);
        ok = write_wav(root / path, samples, MAX_SFX_BYTES) && ok;
    }
    for (auto& [path, samples] : demo_sounds::crane_sounds(RATE)) {
        normalise(samples, TONE_PEAK);
        ok = write_wav(root / path, samples, MAX_SFX_BYTES) && ok;
    }
    for (auto& [path, samples] : demo_sounds::geyser_sounds(RATE)) {
        normalise(samples, NOISE_PEAK);
        ok = write_wav(root / path, samples, MAX_SFX_BYTES) && ok;
    }
    // Level 03's seesaw creaks with the level's own tilt sound (264).
    for (const Effect& e : effects)
        if (std::string(e.file) == "plank_creak.wav")
            ok = write_wav(root / "assets/levels/lvl_03/audio/264.wav", e.samples, MAX_SFX_BYTES) && ok;
    // The bleat lives with the items' sounds, where every level's sheep find it.
    Samples baa = bleat();
    normalise(baa, TONE_PEAK);
    fade_ends(baa);
    ok = write_wav(root / "assets/items/audio/sheep_bleat.wav", baa, MAX_SFX_BYTES) && ok;
    ok = demo_sounds::write_blower_sounds(RATE, [&](const fs::path& relative, Samples samples, bool loop, bool tonal) {
        normalise(samples, tonal ? TONE_PEAK : NOISE_PEAK);
        if (!loop) fade_ends(samples);
        return write_wav(root / relative, samples, MAX_SFX_BYTES);
    }) && ok;
    ok = demo_sounds::write_tool_sounds(RATE, [&](const fs::path& relative, Samples samples, bool loop, bool tonal) {
        normalise(samples, tonal ? TONE_PEAK : NOISE_PEAK);
        if (!loop) fade_ends(samples);
        return write_wav(root / relative, samples, MAX_SFX_BYTES);
    }) && ok;
    ok = demo_sounds::write_mine_sounds(RATE, [&](const fs::path& relative, Samples samples, bool loop, bool tonal) {
        normalise(samples, tonal ? TONE_PEAK : NOISE_PEAK);
        if (!loop) fade_ends(samples);
        return write_wav(root / relative, samples, MAX_SFX_BYTES);
    }) && ok;
    ok = demo_sounds::write_switch_sounds(RATE, [&](const fs::path& relative, Samples samples, bool loop, bool tonal) {
        normalise(samples, tonal ? TONE_PEAK : NOISE_PEAK);
        if (!loop) fade_ends(samples);
        return write_wav(root / relative, samples, MAX_SFX_BYTES);
    }) && ok;
    ok = demo_sounds::write_disguise_sounds(root, RATE, [](const fs::path& path, const Samples& s) { return write_wav(path, s, MAX_SFX_BYTES); }) && ok;
    ok = demo_sounds::write_catapult_sounds(RATE, [&](const fs::path& relative, Samples samples, bool loop, bool tonal) {
        normalise(samples, tonal ? TONE_PEAK : NOISE_PEAK);
        if (!loop) fade_ends(samples);
        return write_wav(root / relative, samples, MAX_SFX_BYTES);
    }) && ok;
    ok = demo_sounds::write_mailbox_sounds(RATE, [&](const fs::path& relative, Samples samples, bool loop, bool tonal) {
        normalise(samples, tonal ? TONE_PEAK : NOISE_PEAK);
        if (!loop) fade_ends(samples);
        return write_wav(root / relative, samples, MAX_SFX_BYTES);
    }) && ok;
    ok = demo_sounds::write_level03_voices(RATE, [&](const fs::path& relative, Samples samples) { normalise(samples, TONE_PEAK); fade_ends(samples); return write_wav(root / relative, samples, demo_sounds::VOICE_MAX_BYTES); }) && ok;
    ok = demo_sounds::write_pause_sounds(RATE, [&](const fs::path& relative, Samples samples, bool loop, bool tonal) {
        normalise(samples, tonal ? TONE_PEAK : NOISE_PEAK);
        if (!loop) fade_ends(samples);
        return write_wav(root / relative, samples, MAX_SFX_BYTES);
    }) && ok;
    Samples tune = music();
    normalise(tune, MUSIC_PEAK);
    ok = write_wav(root / "assets/audio/music/trip_v1.wav", tune) && ok;
    size_t snow_loop = 0;
    Samples snow = snow_music(snow_loop);
    normalise(snow, MUSIC_PEAK);
    ok = write_wav(root / "assets/audio/music/snow_v1.wav", snow) && ok;
    Samples wheel = wheel_music();
    normalise(wheel, MUSIC_PEAK);
    ok = write_wav(root / "assets/audio/music/wheel_theme.wav", wheel) && ok;
    const std::string text = catalog(tune.size(), snow_loop, snow.size());
    std::ofstream out(root / "assets/audio/music/catalog.json", std::ios::binary | std::ios::trunc);
    out << text;
    ok = bool(out) && ok;
    return ok ? 0 : 1;
}
