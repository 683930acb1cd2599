#pragma once
// Rng: seeded random numbers (PCG32). Each object is its own stream; Rng::global() is the process-wide
// default, whose seed tests set for repeatable runs.
#include <cstdint>

namespace engine {

class Rng {
public:
    static constexpr uint64_t DEFAULT_SEED = 0x853c49e6748fea9bULL;

    explicit Rng(uint64_t seed = DEFAULT_SEED) { set_seed(seed); }
    void set_seed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    uint32_t randi();                         // any 32-bit value
    float randf();                            // [0, 1)
    float randf_range(float from, float to);  // [from, to) (either order)
    int randi_range(int from, int to);        // [from, to] inclusive (either order), unbiased

    // The process-wide default stream (seeded from the clock at start-up).
    static Rng& global();
    static void set_global_seed(uint64_t seed) { global().set_seed(seed); }

private:
    uint64_t state_ = 0;
    uint64_t seed_ = 0;
};

}  // namespace engine
