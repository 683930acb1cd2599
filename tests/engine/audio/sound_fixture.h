#pragma once
// Writes small sine-wave sounds for the audio tests (WAV or OGG through libsndfile).
#include <sndfile.h>

#include <cmath>
#include <string>
#include <vector>

namespace audio_test {

inline std::vector<float> sine(int frames, int channels, int rate, float amplitude, float hz = 441.0f) {
    std::vector<float> s(size_t(frames) * size_t(channels));
    for (int f = 0; f < frames; ++f) {
        const float v = amplitude * std::sin(2.0f * 3.14159265f * hz * float(f) / float(rate));
        for (int c = 0; c < channels; ++c) s[size_t(f) * size_t(channels) + size_t(c)] = v;
    }
    return s;
}

// format: SF_FORMAT_WAV | SF_FORMAT_PCM_16 or SF_FORMAT_OGG | SF_FORMAT_VORBIS.
inline bool write_sound(const std::string& path, int format, int frames, int channels, int rate, float amplitude = 0.5f) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    const auto data = sine(frames, channels, rate, amplitude);
    sf_writef_float(f, data.data(), frames);
    return sf_close(f) == 0;
}

}  // namespace audio_test
