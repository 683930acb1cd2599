#pragma once
// A small linear congruential generator: white noise in [-1, 1] from a fixed seed, so every run of
// the sound tool writes the same bytes.
#include <cstdint>

namespace demo_sounds {

class SeededNoise {
public:
    explicit SeededNoise(uint32_t seed) : state_(seed) {}
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        return double(state_ >> 8) / double(1u << 23) - 1.0;
    }

private:
    uint32_t state_;
};

}  // namespace demo_sounds
