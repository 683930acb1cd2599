#pragma once
// FIFOs for the tests of readers that must refuse them: one made in a folder, and a guard that runs
// a read on a thread so that a reader that blocks on the FIFO fails its test instead of hanging it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>

namespace testing_support {

inline bool make_fifo(const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

// Whether `read` ends within `limit`. Should it block on `fifo` longer, a writer opens and closes
// the FIFO, so that the read ends (with nothing) and the answer is false.
inline bool ends_promptly(const std::string& fifo, const std::function<void()>& read,
                          std::chrono::seconds limit = std::chrono::seconds(5)) {
    auto done = std::async(std::launch::async, read);
    if (done.wait_for(limit) == std::future_status::ready) return true;
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
    done.wait();
    return false;
}

}  // namespace testing_support
