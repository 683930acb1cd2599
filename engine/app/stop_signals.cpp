// StopSignals: the handlers only note the signal; everything else happens on the main thread.
#include "engine/app/stop_signals.h"

#include <csignal>
#include <iterator>

namespace engine {
namespace {
volatile std::sig_atomic_t g_requested = 0;

constexpr int HANDLED[] = {SIGINT, SIGTERM};

extern "C" void note_stop_signal(int signal) { g_requested = signal; }
}  // namespace

struct StopSignals::Saved {
    struct sigaction previous[std::size(HANDLED)];
};

StopSignals::StopSignals() : saved_(std::make_unique<Saved>()) {
    g_requested = 0;
    struct sigaction action = {};
    action.sa_handler = note_stop_signal;
    sigemptyset(&action.sa_mask);
    // The handler runs once; the next signal of its kind has its default effect.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (size_t i = 0; i < std::size(HANDLED); ++i) sigaction(HANDLED[i], &action, &saved_->previous[i]);
}

StopSignals::~StopSignals() {
    for (size_t i = 0; i < std::size(HANDLED); ++i) sigaction(HANDLED[i], &saved_->previous[i], nullptr);
}

std::optional<int> StopSignals::requested() {
    const int signal = g_requested;
    return signal ? std::optional<int>(signal) : std::nullopt;
}

const char* StopSignals::name(int signal) {
    switch (signal) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        default: return "a signal";
    }
}

}  // namespace engine
