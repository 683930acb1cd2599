#pragma once
// HttpTransfer: the handle of one transfer queued on an HttpsClient. The main thread reads how far
// the body got and can call the transfer off; the worker thread counts the bytes as they arrive.
#include <atomic>
#include <cstdint>

namespace engine {

class HttpTransfer {
public:
    explicit HttpTransfer(uint64_t id) : id_(id) {}
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    uint64_t id() const { return id_; }

    // Calls the transfer off: a queued one never starts, a running one is aborted, and its callback
    // never runs, also when the transfer had already ended but was not yet handed back by poll().
    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }
    // Its callback has run.
    bool finished() const { return finished_; }
    // Queued or running: neither cancelled nor handed back yet.
    bool running() const { return !finished_ && !cancelled_; }
    // Body bytes received so far (for a download, bytes written to its file).
    uint64_t bytes_received() const { return received_; }
    // Called by the worker as the body arrives.
    void report_received(uint64_t bytes) { received_ = bytes; }

private:
    friend class HttpsClient;
    const uint64_t id_;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> finished_{false};
    std::atomic<uint64_t> received_{0};
};

}  // namespace engine
