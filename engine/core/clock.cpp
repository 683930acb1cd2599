// Clock: steady time for the frame loop and an overridable wall clock.
#include "engine/core/clock.h"

#include <chrono>
#include <cmath>
#include <mutex>

namespace engine {
namespace {
// Reads the steady clock for elapsed time and the system clock for wall time, unless an override
// function is set. The mutex guards that function, which can be replaced while other threads read
// the time.
std::mutex g_clock_mutex;
std::function<double()> g_wall_override;
}  // namespace

double Clock::monotonic_seconds() {
    // Initialised once, on the first call, even with several threads.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Clock::wall_seconds() {
    // Copied under the lock but called outside it, so an override that itself uses Clock cannot
    // deadlock.
    std::function<double()> fn;
    {
        std::lock_guard<std::mutex> lock(g_clock_mutex);
        fn = g_wall_override;
    }
    if (fn) return fn();
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Floor rounds down before 1970 as well: -0.5 becomes -1, not 0.
int64_t Clock::wall_unix_seconds() { return int64_t(std::floor(wall_seconds())); }

void Clock::override_wall_clock(std::function<double()> fn) {
    std::lock_guard<std::mutex> lock(g_clock_mutex);
    g_wall_override = std::move(fn);
}

void Clock::set_wall_clock_for_tests(double unix_seconds) {
    override_wall_clock([unix_seconds] { return unix_seconds; });
}

void Clock::clear_wall_clock_override() { override_wall_clock({}); }

}  // namespace engine
