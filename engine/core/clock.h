#pragma once
// Clock: monotonic seconds for frame timing, and the wall clock (seconds since 1970, UTC), which tests
// can replace with a fixed or scripted time.
#include <cstdint>
#include <functional>

namespace engine {

class Clock {
public:
    // Seconds since the first call in this process; never goes backwards.
    static double monotonic_seconds();
    // Seconds since 1970-01-01 UTC (fractions included), or the test override.
    static double wall_seconds();
    static int64_t wall_unix_seconds();

    // Tests: the wall clock returns what `fn` returns until cleared.
    static void override_wall_clock(std::function<double()> fn);
    static void set_wall_clock_for_tests(double unix_seconds);
    static void clear_wall_clock_override();
};

}  // namespace engine
