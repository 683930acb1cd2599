// Rng: the PCG32 generator (XSH-RR output) and its ranges.
#include "engine/core/rng.h"

#include <chrono>
#include <utility>

namespace engine {
namespace {
constexpr uint64_t MULTIPLIER = 6364136223846793005ULL;
constexpr uint64_t INCREMENT = 1442695040888963407ULL;
}  // namespace

void Rng::set_seed(uint64_t seed) {
    seed_ = seed;
    state_ = 0;
    // Steps once from state 0, mixes the seed in, then steps again, so close seeds do not start
    // with raw, close states. The same seed restarts the same sequence.
    randi();
    state_ += seed;
    randi();
}

uint32_t Rng::randi() {
    uint64_t old = state_;
    state_ = old * MULTIPLIER + INCREMENT;
    uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = uint32_t(old >> 59u);
    // The mask keeps the left shift at 0 rather than an undefined 32 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

// 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, below 1.
float Rng::randf() { return float(randi() >> 8) * (1.0f / 16777216.0f); }

float Rng::randf_range(float from, float to) { return from + (to - from) * randf(); }

int Rng::randi_range(int from, int to) {
    if (from > to) std::swap(from, to);
    uint64_t span = uint64_t(int64_t(to) - int64_t(from)) + 1;   // 1 .. 2^32
    if (span > 0xFFFFFFFFULL) return int(int64_t(from) + int64_t(randi()));
    // Rejection sampling keeps every value equally likely.
    uint32_t range = uint32_t(span);
    // For range 6 this is 4: draws 0 to 3 are repeated, leaving a multiple of 6 values.
    uint32_t limit = uint32_t(-range) % range;   // 2^32 mod range
    uint32_t r;
    do {
        r = randi();
    } while (r < limit);
    return int(int64_t(from) + int64_t(r % range));
}

Rng& Rng::global() {
    static Rng rng(uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^ DEFAULT_SEED);
    return rng;
}

}  // namespace engine
