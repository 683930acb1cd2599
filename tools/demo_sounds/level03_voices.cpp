// Level 03's mailbox hint, spoken: a run of syllables on a falling sentence melody, each a voiced
// vowel (a few harmonics weighted like its formants) opened by a short breathy consonant, with a pause
// at the comma. Every language gets its own syllable count and pitch, so the lines differ in length.
#include "tools/demo_sounds/level03_voices.h"
#include "tools/demo_sounds/sound_math.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace demo_sounds {

namespace {

constexpr double SYLLABLE_SECONDS = 0.24, GAP_SECONDS = 0.05, COMMA_SECONDS = 0.35;

struct Line {
    const char* language;
    int syllables;
    int comma_after;      // a pause after this syllable
    double pitch_hz;      // the melody starts here and falls by a fifth
    uint32_t seed;
};

// Harmonic weights of five vowels (a, e, i, o, u), roughly where their formants lie.
constexpr double VOWELS[5][6] = {{1.0, 0.8, 0.9, 0.5, 0.3, 0.15}, {1.0, 0.5, 0.3, 0.6, 0.5, 0.3},
                                 {1.0, 0.2, 0.1, 0.2, 0.5, 0.4},  {1.0, 0.9, 0.4, 0.15, 0.1, 0.05},
                                 {1.0, 0.5, 0.1, 0.05, 0.03, 0.02}};

double noise(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return double(state >> 8) / double(1u << 23) - 1.0;
}

std::vector<double> spoken(int rate, const Line& line) {
    double seconds = COMMA_SECONDS;
    for (int k = 0; k < line.syllables; ++k) seconds += SYLLABLE_SECONDS + GAP_SECONDS;
    std::vector<double> out(size_t(seconds * rate) + 1, 0.0);
    uint32_t seed = line.seed;
    double at = 0.0, phase = 0.0;
    for (int k = 0; k < line.syllables; ++k) {
        const double along = double(k) / double(line.syllables);
        const int vowel = int((noise(seed) + 1.0) * 2.5) % 5;
        const double length = SYLLABLE_SECONDS * (0.8 + 0.3 * (noise(seed) + 1.0) * 0.5);
        const double pitch = line.pitch_hz * (1.0 - 0.33 * along) * (1.0 + 0.04 * noise(seed));
        const size_t begin = size_t(at * rate), n = size_t(length * rate);
        double breath = 0.0;
        for (size_t i = 0; i < n && begin + i < out.size(); ++i) {
            const double t = double(i) / rate;
            const double u = t / length;
            // The consonant: a puff of filtered noise in the first 40 ms.
            breath += 0.3 * (noise(seed) - breath);
            const double puff = t < 0.04 ? breath * (1.0 - t / 0.04) : 0.0;
            // The vowel: rises, holds, fades; the pitch bends a little within the syllable.
            const double envelope = std::sin(3.14159265358979 * std::min(1.0, u * 1.1)) * (u < 0.1 ? u / 0.1 : 1.0);
            phase += TAU * pitch * (1.0 + 0.03 * std::sin(TAU * 5.0 * t)) / rate;
            double tone = 0.0;
            for (int h = 0; h < 6; ++h) tone += VOWELS[vowel][h] * std::sin(double(h + 1) * phase);
            out[begin + i] += 0.35 * tone * envelope + 0.6 * puff;
        }
        at += length + GAP_SECONDS;
        if (k == line.comma_after) at += COMMA_SECONDS;
    }
    return out;
}

}  // namespace

bool write_level03_voices(int rate, const std::function<bool(const std::filesystem::path&, std::vector<double>)>& write) {
    const Line lines[] = {
        {"es", 15, 6, 210.0, 301}, {"en", 13, 5, 200.0, 302}, {"it", 16, 6, 215.0, 303}, {"pt_BR", 15, 7, 205.0, 304},
    };
    bool ok = true;
    for (const Line& line : lines)
        ok = write("assets/audio/voices/lvl_03_mailbox_" + std::string(line.language) + ".wav", spoken(rate, line)) && ok;
    return ok;
}

}  // namespace demo_sounds
