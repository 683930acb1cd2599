// Seeded random numbers and the overridable wall clock.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/clock.h"
#include "engine/core/rng.h"

using namespace engine;

TEST(Rng, SameSeedSameStreamAndRangesHold) {
    Rng a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.randi();
        EXPECT_EQ(x, b.randi());
        // Different seeds may still agree on a single draw, so one difference in 100 is enough.
        differs |= x != c.randi();
    }
    EXPECT_TRUE(differs);

    Rng r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        float f = r.randf();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        float g = r.randf_range(-2.0f, 3.0f);
        ASSERT_GE(g, -2.0f);
        ASSERT_LT(g, 3.0f);
        int k = r.randi_range(5, -1);   // either order, both ends included
        ASSERT_GE(k, -1);
        ASSERT_LE(k, 5);
        seen.insert(k);
    }
    // The values -1 to 5 make seven. With 2000 draws a missing one points to a bound that is never
    // reached.
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(r.randi_range(3, 3), 3);
    int wide = r.randi_range(INT32_MIN, INT32_MAX);   // the whole range does not overflow
    (void)wide;
}

TEST(Rng, GlobalSeedMakesRunsRepeatable) {
    Rng::set_global_seed(99);
    int first[5];
    for (int& v : first) v = Rng::global().randi_range(0, 1000);
    // Seeding again restarts the shared stream, so the same calls in the same order must repeat
    // the first five values.
    Rng::set_global_seed(99);
    for (int v : first) EXPECT_EQ(Rng::global().randi_range(0, 1000), v);
    EXPECT_EQ(Rng::global().seed(), 99u);
}

TEST(Clock, WallClockOverrideAndMonotonicTime) {
    Clock::set_wall_clock_for_tests(1700000000.75);
    EXPECT_DOUBLE_EQ(Clock::wall_seconds(), 1700000000.75);
    // The fraction is cut off, not rounded up to the next second.
    EXPECT_EQ(Clock::wall_unix_seconds(), 1700000000);
    // The override is static and would otherwise reach later tests in the same process.
    Clock::clear_wall_clock_override();
    EXPECT_GT(Clock::wall_seconds(), 1600000000.0);
    double t0 = Clock::monotonic_seconds();
    // Two quick readings may be equal, so only going backwards is an error.
    EXPECT_GE(Clock::monotonic_seconds(), t0);
}
