#pragma once
// StopSignals: while one lives, SIGINT (Ctrl+C) and SIGTERM no longer kill the process but ask the run
// to stop: the frame loop sees the request at its next frame and shuts down in order, as when the
// window is closed. A second signal of the same kind during that shutdown ends the process at once.
#include <memory>
#include <optional>

namespace engine {

class StopSignals {
public:
    // Installs the handlers (over whatever was there, an inherited "ignore" included) and clears any
    // earlier request.
    StopSignals();
    // Puts the earlier handlers back.
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked the run to stop, if one did.
    static std::optional<int> requested();
    // "SIGINT" or "SIGTERM".
    static const char* name(int signal);

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

}  // namespace engine
