#pragma once
// HTTP(S) transfers over libcurl, run on a worker thread. Results wait in a queue until the main
// thread calls poll(), which runs their callbacks on the calling thread. Redirects are never
// followed (a 3xx comes back as such), only http and https are spoken, https always checks the
// peer's certificate and name, bodies come as sent (no compression is asked for or undone), and
// every body has a cap counted while it arrives. Each transfer has a handle that reports its
// progress and can call it off.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/net/http_transfer.h"

namespace engine {

struct HttpRequest {
    static constexpr size_t DEFAULT_MAX_BODY_BYTES = 16 * 1024 * 1024;
    static constexpr long DEFAULT_TIMEOUT_MS = 30000;
    static constexpr long DEFAULT_CONNECT_TIMEOUT_MS = 10000;

    std::string method = "GET";   // "GET" or "POST"
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;   // name, value
    std::string body;             // POST body
    std::string download_path;    // when set, the body goes to this file (via "<path>.tmp") instead of memory
    size_t max_body_bytes = DEFAULT_MAX_BODY_BYTES;   // counted as the body arrives, whatever its length header says
    bool https_only = false;      // refuse plain http (the URL's scheme is checked by the transfer itself)
    long timeout_ms = DEFAULT_TIMEOUT_MS;
    long connect_timeout_ms = DEFAULT_CONNECT_TIMEOUT_MS;
};

struct HttpResponse {
    bool ok = false;        // the transfer completed with a 2xx status (and the file, if any, is in place)
    long status = 0;        // HTTP status, 0 when no response came
    std::string error;      // why it is not ok; "" when ok
    std::string body;       // empty for downloads to a file
    std::string redirect_url;   // for a 3xx: where it pointed (not followed)
    uint64_t body_bytes = 0;    // bytes received (also for downloads to a file)
    int transfer_result = 0;    // the transfer library's own result code; 0 when the exchange completed
};

class HttpsClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    using Transfer = std::shared_ptr<HttpTransfer>;

    HttpsClient();
    // Stops the worker: the running transfer is aborted, queued ones are dropped, no callback runs.
    ~HttpsClient();
    HttpsClient(const HttpsClient&) = delete;
    HttpsClient& operator=(const HttpsClient&) = delete;

    // Queue a transfer; the callback runs from a later poll() unless the transfer is cancelled first.
    Transfer send(HttpRequest request, Callback done);
    Transfer get(const std::string& url, Callback done, HttpRequest options = {});
    Transfer get_to_file(const std::string& url, const std::string& path, Callback done, HttpRequest options = {});
    Transfer post_json(const std::string& url, std::string json_body, Callback done, HttpRequest options = {});

    // Runs the callbacks of finished transfers on the calling thread; returns how many ran.
    // Cancelled transfers are dropped here without their callback.
    size_t poll();
    // Blocks until a finished transfer waits for poll() or the timeout passes (tests, tools).
    bool wait_for_result(std::chrono::milliseconds timeout);
    // No transfer queued, running or waiting for poll().
    bool idle() const;

    // The transfer itself, on the calling thread (the worker uses it; also handy for tools). It stops
    // when `abort` turns true or `transfer` is cancelled, and counts the body bytes into `transfer`.
    static HttpResponse perform(const HttpRequest& request, const std::atomic<bool>* abort = nullptr,
                                HttpTransfer* transfer = nullptr);

private:
    struct Job {
        Transfer transfer;
        HttpRequest request;
        Callback done;
    };
    struct Result {
        Transfer transfer;
        Callback done;
        HttpResponse response;
    };
    void worker_loop();

    mutable std::mutex mutex_;
    std::condition_variable work_ready_;
    std::condition_variable result_ready_;
    std::deque<Job> jobs_;
    std::deque<Result> results_;
    size_t running_ = 0;
    uint64_t next_id_ = 1;
    std::atomic<bool> stopping_{false};
    std::thread worker_;
};

}  // namespace engine
